// The start-up log blocks: the device's system facts, the GAPI display and the clocks, with a failure line for
// every fact that cannot be read.
#pragma once

#include "engine/platform/LogFile.h"

class GapiDisplay;

void LogSystemInfo(LogFile& log = g_log);
// 1 and nothing written without a display; 0 after writing. The form without arguments logs the running
// Application's display into g_log.
int  LogDisplayInfo(LogFile& log, const GapiDisplay* display);
int  LogDisplayInfo();
void LogTimerInfo(LogFile& log = g_log);
