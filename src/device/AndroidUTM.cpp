#include "device/AndroidUTM.h"

#include <ranges>
#include <string_view>

#include "device/Bridge.h"
#include "device/Settings.h"

namespace {

std::string HelperText(const std::string& methodName) {
    if (!Bridge::OnAndroid()) return "";
    auto text = Bridge::Get().CallStaticString(AndroidUTM::HelperClass, methodName, {});
    if (!text) {
        Bridge::LogFailure("AnalyticsHelper." + methodName + "()");
        return "";
    }
    return *text;
}

}  // namespace

bool AndroidUTM::SetUtmActivity() {
    if (!Bridge::OnAndroid()) return false;
    const auto activity = Bridge::Activity();
    if (!activity) return false;
    if (Bridge::Get().CallStaticVoid(LaunchClass, "onActivityCreate", {activity.get()}))
        return true;
    Bridge::LogFailure("AppLaunchAnalytics.onActivityCreate()");
    return false;
}

std::string AndroidUTM::AddUTMFormField(WebForm& form, const std::string& formKey,
                                        const std::string& methodName) {
    std::string text = HelperText(methodName);
    if (!text.empty()) form.AddField(formKey, text);
    return text;
}

std::string AndroidUTM::AddUTMFormField(WebForm& form, const std::string& formKey,
                                        const std::string& methodName1,
                                        const std::string& methodName2) {
    std::string text = HelperText(methodName1);
    if (!text.empty()) {
        form.AddField(formKey, text);
        return text;
    }
    text = HelperText(methodName2);
    if (text.empty()) return text;
    const std::string_view campaign = FENNICK_CAMPAIGN_ID;
    for (const auto field : std::views::split(std::string_view(text), '&')) {
        const std::string_view piece(field.begin(), field.end());
        if (piece.find("campaignid") != std::string_view::npos &&
            piece.find(campaign) != std::string_view::npos) {
            form.AddField(formKey, "AdWords");
            break;
        }
    }
    return text;
}
