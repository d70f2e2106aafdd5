/*
 * Holds a performance-reporting switch, off by default, and an initially empty text.
 */
#pragma once
#include <string>

struct AnalyticsSettings {
    bool PerformanceReportingEnabled = false;
    std::string UPID;
};
