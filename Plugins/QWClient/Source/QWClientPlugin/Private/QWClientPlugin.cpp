/*
 * Defines the plugin's log categories and registers its module, whose startup only writes a log
 * line.
 */
#include "QWClientPlugin.h"

DEFINE_LOG_CATEGORY(LogQuarrow);
DEFINE_LOG_CATEGORY(LogQuarrowComms);
DEFINE_LOG_CATEGORY(LogQuarrowRelayComms);

void FQWClientPlugin::StartupModule()
{
	UE_LOG(LogQuarrow, Log, TEXT("Quarrow Plugin Startup"));
}

void FQWClientPlugin::ShutdownModule()
{
}

IMPLEMENT_MODULE(FQWClientPlugin, QWClientPlugin)
