/*
 * Collects launch-source texts from static Java methods and puts them into a web form. HelperText
 * folds a failure into an empty string, and the form methods add no field for an empty text.
 * SetUtmActivity stands apart: it passes the activity to the launch class and touches no form.
 */
#include "device/AndroidUTM.h"

#include <algorithm>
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
    // The "&"-separated fields of the launch text; the campaign's own marks an AdWords one.
    const std::string_view fields = text;
    // The step past the separator ends the loop after the last piece: "a=1&campaignid=7" has 16
    // characters and gives pieces at 0 and 4, then start becomes 17.
    for (std::size_t start = 0; start <= fields.size();) {
        const std::size_t end = std::min(fields.find('&', start), fields.size());
        const std::string_view piece = fields.substr(start, end - start);
        // Both must lie in the same piece, so an id in a neighbouring field does not count.
        if (piece.find("campaignid") != std::string_view::npos &&
            piece.find(campaign) != std::string_view::npos) {
            form.AddField(formKey, "AdWords");
            break;
        }
        start = end + 1;
    }
    // The second text is returned whether or not a piece matched, so a non-empty result does not
    // prove that a field was added.
    return text;
}
