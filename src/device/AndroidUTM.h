#pragma once
// Launch-source (campaign) fields from "com.tesselkit.analytics".
#include <string>

#include "device/WebForm.h"

class AndroidUTM {
  public:
    static constexpr const char* LaunchClass = "com.tesselkit.analytics.AppLaunchAnalytics";
    static constexpr const char* HelperClass = "com.tesselkit.analytics.AnalyticsHelper";

    // Hands the current activity to the launch tracker; false when it could not.
    static bool SetUtmActivity();
    // The text of the helper's static `methodName`; a non-empty text is added as `formKey`.
    static std::string AddUTMFormField(WebForm& form, const std::string& formKey,
                                       const std::string& methodName);
    // As above with `methodName1`; when that is empty, the text of `methodName2` is read
    // and, when one of its "&" pieces names the campaign id after "campaignid", `formKey`
    // is added as "AdWords".
    static std::string AddUTMFormField(WebForm& form, const std::string& formKey,
                                       const std::string& methodName1,
                                       const std::string& methodName2);
};
