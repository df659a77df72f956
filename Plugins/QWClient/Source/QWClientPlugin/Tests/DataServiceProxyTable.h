#pragma once

// The Blueprint interface of the proxies of the data, economy and content services and of the time
// utilities, written down as the interface is defined, not taken from the declarations:
// ServiceProxyReflectionTests compares the registry with it. The line format is described in
// BlueprintTableCheck.h; the rows of each class stand in the order of its declarations.

inline const char* const DataServiceProxyTable = R"TABLE(
class QWTimeProxy 0x008800A0 QWBlueprintCallProxyBase
ReadServerTime 0x04022401 quarrow:UQuarrowWrapper* -> UQWTimeProxy*

class QWTimeUtilsProxy 0x001000A0 Object
UTCDateTimeToUTCMillisBP 0x04822401 utcDate:FDateTime -> int64
UTCMillisToUTCDateTime 0x04822401 utcDateTime:int64 -> FDateTime
LocalTimeToUTCTimeBP 0x04822401 localDate:FDateTime -> FDateTime
UTCTimeToLocalTimeBP 0x04822401 utcDate:FDateTime -> FDateTime

class QWEventProxy 0x008800A0 QWBlueprintCallProxyBase
SendEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* toPlayerId:FString eventType:FString jsonEventData:FString -> UQWEventProxy*
SendEventToProfiles 0x04422401 quarrowWrapper:UQuarrowWrapper* toIds:TArray<FString>:cref eventType:FString jsonEventData:FString -> UQWEventProxy*
UpdateIncomingEventData 0x04022401 quarrowWrapper:UQuarrowWrapper* evId:FString jsonEventData:FString -> UQWEventProxy*
UpdateIncomingEventDataIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* evId:FString jsonEventData:FString -> UQWEventProxy*
DeleteIncomingEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* evId:FString -> UQWEventProxy*
DeleteIncomingEvents 0x04422401 quarrowWrapper:UQuarrowWrapper* evIds:TArray<FString>:cref -> UQWEventProxy*
DeleteIncomingEventsOlderThan 0x04022401 quarrowWrapper:UQuarrowWrapper* dateMillis:int64 -> UQWEventProxy*
DeleteIncomingEventsByTypeOlderThan 0x04022401 quarrowWrapper:UQuarrowWrapper* eventType:FString dateMillis:int64 -> UQWEventProxy*
GetEvents 0x04022401 quarrow:UQuarrowWrapper* -> UQWEventProxy*

class QWMailProxy 0x008800A0 QWBlueprintCallProxyBase
SendBasicEmail 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString subject:FString body:FString -> UQWMailProxy*
SendAdvancedEmail 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString jsonServiceParams:FString -> UQWMailProxy*
SendAdvancedEmailByAddress 0x04022401 quarrowWrapper:UQuarrowWrapper* emailAddress:FString jsonServiceParams:FString -> UQWMailProxy*
SendAdvancedEmailByAddresses 0x04422401 quarrowWrapper:UQuarrowWrapper* emailAddresses:TArray<FString>:cref jsonServiceParams:FString -> UQWMailProxy*

class QWGlobalAppProxy 0x008800A0 QWBlueprintCallProxyBase
ReadProperties 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWGlobalAppProxy*
ReadSelectedProperties 0x04422401 in_propertyIds:TArray<FString>:cref quarrowWrapper:UQuarrowWrapper* -> UQWGlobalAppProxy*
ReadPropertiesInCategories 0x04422401 in_categories:TArray<FString>:cref quarrowWrapper:UQuarrowWrapper* -> UQWGlobalAppProxy*

class QWGlobalStatisticsProxy 0x008800A0 QWBlueprintCallProxyBase
ReadAllGlobalStats 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWGlobalStatisticsProxy*
ReadGlobalStatsSubset 0x04422401 quarrowWrapper:UQuarrowWrapper* globalStats:TArray<FString>:cref -> UQWGlobalStatisticsProxy*
ReadGlobalStatsForCategory 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString -> UQWGlobalStatisticsProxy*
IncrementGlobalGameStat 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonData:FString -> UQWGlobalStatisticsProxy*
ProcessStatistics 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonData:FString -> UQWGlobalStatisticsProxy*

class QWPlayerStatisticsEventProxy 0x008800A0 QWBlueprintCallProxyBase
TriggerStatsEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* eventName:FString eventMultiplier:int32 -> UQWPlayerStatisticsEventProxy*
TriggerStatsEvents 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonData:FString -> UQWPlayerStatisticsEventProxy*

class QWCampaignProxy 0x008800A0 QWBlueprintCallProxyBase
GetMyCampaigns 0x04022401 quarrowWrapper:UQuarrowWrapper* optionsJson:FString -> UQWCampaignProxy*

class QWScriptProxy 0x008800A0 QWBlueprintCallProxyBase
RunScript 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString -> UQWScriptProxy*
ScheduleRunScriptMillisUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString startDateInUTC:int64 -> UQWScriptProxy*
ScheduleRunScriptMinutes 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString minutesFromNow:int32 -> UQWScriptProxy*
RunParentScript 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString parentLevel:FString -> UQWScriptProxy*
CancelScheduledScript 0x04022401 quarrowWrapper:UQuarrowWrapper* jobId:FString -> UQWScriptProxy*
RunPeerScript 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString peer:FString -> UQWScriptProxy*
RunPeerScriptAsync 0x04022401 quarrowWrapper:UQuarrowWrapper* scriptName:FString jsonScriptData:FString peer:FString -> UQWScriptProxy*
GetRunningOrQueuedCloudScripts 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWScriptProxy*
GetScheduledCloudScripts 0x04822401 quarrowWrapper:UQuarrowWrapper* startDateInUTC:FDateTime -> UQWScriptProxy*

class QWDataStreamProxy 0x008800A0 QWBlueprintCallProxyBase
CustomPageEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* eventName:FString jsonEventProperties:FString -> UQWDataStreamProxy*
CustomScreenEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* eventName:FString jsonEventProperties:FString -> UQWDataStreamProxy*
CustomTrackEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* eventName:FString jsonEventProperties:FString -> UQWDataStreamProxy*
SubmitCrashReport 0x04022401 quarrowWrapper:UQuarrowWrapper* crashType:FString errorMsg:FString crashJson:FString crashLog:FString userName:FString userEmail:FString userNotes:FString userSubmitted:bool -> UQWDataStreamProxy*

class QWPlaybackStreamProxy 0x008800A0 QWBlueprintCallProxyBase
StartStream 0x04022401 quarrowWrapper:UQuarrowWrapper* targetPlayerId:FString includeSharedData:bool -> UQWPlaybackStreamProxy*
ReadStream 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString -> UQWPlaybackStreamProxy*
EndStream 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString -> UQWPlaybackStreamProxy*
DeleteStream 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString -> UQWPlaybackStreamProxy*
AddEvent 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString jsonEventData:FString jsonSummary:FString -> UQWPlaybackStreamProxy*
GetRecentStreamsForInitiatingPlayer 0x04022401 quarrowWrapper:UQuarrowWrapper* initiatingPlayerId:FString maxNumStreams:int32 -> UQWPlaybackStreamProxy*
GetRecentStreamsForTargetPlayer 0x04022401 quarrowWrapper:UQuarrowWrapper* targetPlayerId:FString maxNumStreams:int32 -> UQWPlaybackStreamProxy*
ProtectStreamUntil 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString numDays:int32 -> UQWPlaybackStreamProxy*

class QWEntityProxy 0x008800A0 QWBlueprintCallProxyBase
CreateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString jsonEntityData:FString jsonEntityAcl:UQuarrowACL* -> UQWEntityProxy*
UpdateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString entityType:FString jsonEntityData:FString jsonEntityAcl:UQuarrowACL* in_version:int32 -> UQWEntityProxy*
GetEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString -> UQWEntityProxy*
GetSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString -> UQWEntityProxy*
UpdateSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString jsonEntityData:FString -> UQWEntityProxy*
DeleteEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString -> UQWEntityProxy*
DeleteSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString -> UQWEntityProxy*
GetEntitiesByType 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString -> UQWEntityProxy*
UpdateSharedEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString targetProfileId:FString entityType:FString jsonEntityData:FString -> UQWEntityProxy*
GetList 0x04022401 quarrowWrapper:UQuarrowWrapper* whereJson:FString orderByJson:FString maxReturn:int32 -> UQWEntityProxy*
GetListCount 0x04022401 quarrowWrapper:UQuarrowWrapper* whereJson:FString -> UQWEntityProxy*
GetPage 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString -> UQWEntityProxy*
GetPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 -> UQWEntityProxy*
IncrementUserEntityData 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString jsonData:FString -> UQWEntityProxy*
IncrementSharedUserEntityData 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString targetProfileId:FString jsonData:FString -> UQWEntityProxy*
GetSharedEntityForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString profileId:FString -> UQWEntityProxy*
GetSharedEntitiesForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString -> UQWEntityProxy*
GetSharedEntitiesListForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString whereJson:FString orderByJson:FString maxReturn:int32 -> UQWEntityProxy*

class QWCustomEntityProxy 0x008800A0 QWBlueprintCallProxyBase
CreateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString jsonEntityData:FString jsonEntityAcl:UQuarrowACL* timeToLive:FString isOwned:bool -> UQWCustomEntityProxy*
DeleteEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString version:int32 -> UQWCustomEntityProxy*
GetCount 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString whereJson:FString -> UQWCustomEntityProxy*
GetEntityPage 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString context:FString -> UQWCustomEntityProxy*
GetEntityPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString context:FString pageOffset:int32 -> UQWCustomEntityProxy*
GetRandomEntitiesMatching 0x04422401 quarrowWrapper:UQuarrowWrapper* entityType:FString whereJson:FString maxReturn:int64:cref -> UQWCustomEntityProxy*
ReadEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString -> UQWCustomEntityProxy*
IncrementData 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString fieldsJson:FString -> UQWCustomEntityProxy*
IncrementSingletonData 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString fieldsJson:FString -> UQWCustomEntityProxy*
UpdateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString version:int32 dataJson:FString jsonEntityAcl:UQuarrowACL* timeToLive:FString -> UQWCustomEntityProxy*
UpdateEntityFields 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString version:int32 fieldsJson:FString -> UQWCustomEntityProxy*
DeleteEntities 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString deleteCriteria:FString -> UQWCustomEntityProxy*
ReadSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString -> UQWCustomEntityProxy*
DeleteSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString version:int32 -> UQWCustomEntityProxy*
UpdateSingleton 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString version:int32 dataJson:FString jsonEntityAcl:UQuarrowACL* timeToLive:FString -> UQWCustomEntityProxy*
UpdateSingletonFields 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString version:int32 fieldsJson:FString -> UQWCustomEntityProxy*
UpdateEntityFieldsSharded 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString entityId:FString version:int32 fieldsJson:FString shardKeyJson:FString -> UQWCustomEntityProxy*

class QWGlobalEntityProxy 0x008800A0 QWBlueprintCallProxyBase
CreateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString timeToLive:FString entityAcl:UQuarrowACL* jsonEntityData:FString -> UQWGlobalEntityProxy*
CreateEntityWithIndexedId 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString indexedId:FString timeToLive:FString entityAcl:UQuarrowACL* jsonEntityData:FString -> UQWGlobalEntityProxy*
UpdateEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 jsonEntityData:FString -> UQWGlobalEntityProxy*
UpdateEntityAcl 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 entityAcl:UQuarrowACL* -> UQWGlobalEntityProxy*
UpdateEntityTimeToLive 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 timeToLive:FString -> UQWGlobalEntityProxy*
DeleteEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 -> UQWGlobalEntityProxy*
ReadEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString -> UQWGlobalEntityProxy*
GetList 0x04022401 quarrowWrapper:UQuarrowWrapper* whereQuery:FString orderBy:FString maxReturn:int32 -> UQWGlobalEntityProxy*
GetListByIndexedId 0x04022401 quarrowWrapper:UQuarrowWrapper* entityIndexedId:FString maxReturn:int32 -> UQWGlobalEntityProxy*
GetListCount 0x04022401 quarrowWrapper:UQuarrowWrapper* whereQuery:FString -> UQWGlobalEntityProxy*
GetPage 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString -> UQWGlobalEntityProxy*
GetPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 -> UQWGlobalEntityProxy*
IncrementGlobalEntityData 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString jsonData:FString -> UQWGlobalEntityProxy*
GetRandomEntitiesMatching 0x04022401 quarrowWrapper:UQuarrowWrapper* whereQuery:FString maxReturn:int32 -> UQWGlobalEntityProxy*
UpdateEntityIndexedId 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 entityIndexedId:FString -> UQWGlobalEntityProxy*
UpdateEntityOwnerAndAcl 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 ownerId:FString entityAcl:UQuarrowACL* -> UQWGlobalEntityProxy*
MakeSystemEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString version:int32 entityAcl:UQuarrowACL* -> UQWGlobalEntityProxy*

class QWFileProxy 0x008800A0 QWBlueprintCallProxyBase
UploadFile 0x04022401 quarrowWrapper:UQuarrowWrapper* cloudPath:FString cloudFilename:FString shareable:bool replaceIfExists:bool localPath:FString -> UQWFileProxy*
ListUserFiles 0x04022401 quarrowWrapper:UQuarrowWrapper* cloudPath:FString recurse:bool -> UQWFileProxy*
DeleteUserFile 0x04022401 quarrowWrapper:UQuarrowWrapper* cloudPath:FString cloudFilename:FString -> UQWFileProxy*
DeleteUserFiles 0x04022401 quarrowWrapper:UQuarrowWrapper* cloudPath:FString recurse:bool -> UQWFileProxy*
GetCDNUrl 0x04022401 quarrowWrapper:UQuarrowWrapper* cloudPath:FString cloudFileName:FString -> UQWFileProxy*
CancelUpload 0x04022401 quarrowWrapper:UQuarrowWrapper* uploadId:FString
GetUploadProgress 0x04022401 quarrowWrapper:UQuarrowWrapper* uploadId:FString -> float
GetUploadBytesTransferred 0x04022401 quarrowWrapper:UQuarrowWrapper* uploadId:FString -> int32
GetUploadTotalBytesToTransfer 0x04022401 quarrowWrapper:UQuarrowWrapper* uploadId:FString -> int32

class QWGlobalFileProxy 0x008800A0 QWBlueprintCallProxyBase
GetFileInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* fileId:FString -> UQWGlobalFileProxy*
GetFileInfoSimple 0x04022401 quarrowWrapper:UQuarrowWrapper* fileName:FString folderPath:FString -> UQWGlobalFileProxy*
GetGlobalCDNUrl 0x04022401 quarrowWrapper:UQuarrowWrapper* fileId:FString -> UQWGlobalFileProxy*
GetGlobalFileList 0x04022401 quarrowWrapper:UQuarrowWrapper* folderPath:FString recurse:bool -> UQWGlobalFileProxy*

class QWS3HandlingProxy 0x008800A0 QWBlueprintCallProxyBase
GetUpdatedFiles 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString fileDetails:FString -> UQWS3HandlingProxy*
GetFileList 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString -> UQWS3HandlingProxy*
GetCDNUrl 0x04022401 quarrowWrapper:UQuarrowWrapper* fileId:FString -> UQWS3HandlingProxy*

class QWProfanityProxy 0x008800A0 QWBlueprintCallProxyBase
ProfanityCheck 0x04022401 quarrowWrapper:UQuarrowWrapper* text:FString languages:FString flagEmail:bool flagPhone:bool flagUrls:bool -> UQWProfanityProxy*
ProfanityReplaceText 0x04022401 quarrowWrapper:UQuarrowWrapper* text:FString replaceSymbol:FString languages:FString flagEmail:bool flagPhone:bool flagUrls:bool -> UQWProfanityProxy*
ProfanityIdentifyBadWords 0x04022401 quarrowWrapper:UQuarrowWrapper* text:FString languages:FString flagEmail:bool flagPhone:bool flagUrls:bool -> UQWProfanityProxy*

class QWAppStoreProxy 0x008800A0 QWBlueprintCallProxyBase
VerifyPurchase 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString receiptData:FString -> UQWAppStoreProxy*
GetEligiblePromotions 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAppStoreProxy*
GetSalesInventory 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString userCurrency:FString -> UQWAppStoreProxy*
GetSalesInventoryByCategory 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString userCurrency:FString category:FString -> UQWAppStoreProxy*
StartPurchase 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString purchaseData:FString -> UQWAppStoreProxy*
CachePurchasePayloadContext 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString iapId:FString payload:FString -> UQWAppStoreProxy*
FinalizePurchase 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString transactionId:FString transactionData:FString -> UQWAppStoreProxy*
RefreshPromotions 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAppStoreProxy*
GetStoreInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString -> UQWAppStoreProxy*
GetUserToken 0x04022401 quarrowWrapper:UQuarrowWrapper* storeId:FString -> UQWAppStoreProxy*

class QWBlockchainProxy 0x008000A0 QWBlueprintCallProxyBase
GetBlockchainItems 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_integrationID:FString in_contextJson:FString -> UQWBlockchainProxy*
GetUniqs 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_integrationID:FString in_contextJson:FString -> UQWBlockchainProxy*

class QWRedemptionCodeProxy 0x008800A0 QWBlueprintCallProxyBase
RedeemCode 0x04022401 quarrowWrapper:UQuarrowWrapper* scanCode:FString codeType:FString customRedemptionInfo:FString -> UQWRedemptionCodeProxy*
GetRedeemedCodes 0x04022401 quarrowWrapper:UQuarrowWrapper* codeType:FString -> UQWRedemptionCodeProxy*

class QWItemCatalogProxy 0x008800A0 QWBlueprintCallProxyBase
GetCatalogItemDefinition 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString -> UQWItemCatalogProxy*
GetCatalogItemsPage 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString -> UQWItemCatalogProxy*
GetCatalogItemsPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 -> UQWItemCatalogProxy*

class QWUserItemsProxy 0x008800A0 QWBlueprintCallProxyBase
AwardUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString quantity:int32 includeDef:bool -> UQWUserItemsProxy*
AwardUserItemWithOptions 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString quantity:int32 includeDef:bool optionsJson:FString -> UQWUserItemsProxy*
DropUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString quantity:int32 includeDef:bool -> UQWUserItemsProxy*
GetItemsOnPromotion 0x04022401 quarrowWrapper:UQuarrowWrapper* shopId:FString includeDef:bool includePromotionDetails:bool optionsJson:FString -> UQWUserItemsProxy*
GetItemPromotionDetails 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString shopId:FString includeDef:bool includePromotionDetails:bool -> UQWUserItemsProxy*
GetUserItemsPage 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString includeDef:bool -> UQWUserItemsProxy*
GetUserItemsPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 includeDef:bool -> UQWUserItemsProxy*
GetUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString includeDef:bool -> UQWUserItemsProxy*
GiveUserItemTo 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString itemId:FString version:int32 quantity:int32 immediate:bool -> UQWUserItemsProxy*
PurchaseUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString quantity:int32 shopId:FString includeDef:bool -> UQWUserItemsProxy*
PurchaseUserItemsWithOptions 0x04022401 quarrowWrapper:UQuarrowWrapper* defId:FString quantity:int32 shopId:FString includeDef:bool optionsJson:FString -> UQWUserItemsProxy*
ReceiveUserItemFrom 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString itemId:FString -> UQWUserItemsProxy*
OpenBundle 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 quantity:int32 includeDef:bool optionsJson:FString -> UQWUserItemsProxy*
SellUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 quantity:int32 shopId:FString includeDef:bool -> UQWUserItemsProxy*
UpdateUserItemData 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 newItemData:FString -> UQWUserItemsProxy*
UseUserItem 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 newItemData:FString includeDef:bool -> UQWUserItemsProxy*
PublishUserItemToBlockchain 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 -> UQWUserItemsProxy*
RefreshBlockchainUserItems 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWUserItemsProxy*
RemoveUserItemFromBlockchain 0x04022401 quarrowWrapper:UQuarrowWrapper* itemId:FString version:int32 -> UQWUserItemsProxy*

class QWVirtualCurrencyProxy 0x008800A0 QWBlueprintCallProxyBase
GetCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* vcId:FString -> UQWVirtualCurrencyProxy*
GetParentCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* vcId:FString levelName:FString -> UQWVirtualCurrencyProxy*
GetPeerCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* vcId:FString peerCode:FString -> UQWVirtualCurrencyProxy*
ResetCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWVirtualCurrencyProxy*
AwardCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* currencyType:FString amount:int32 -> UQWVirtualCurrencyProxy*
ConsumeCurrency 0x04022401 quarrowWrapper:UQuarrowWrapper* currencyType:FString amount:int32 -> UQWVirtualCurrencyProxy*

class QWPlayerStateProxy 0x008800A0 QWBlueprintCallProxyBase
ReadUserState 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStateProxy*
DeleteUser 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStateProxy*
ResetUserState 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStateProxy*
Logout 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStateProxy*
UpdateUserName 0x04022401 quarrowWrapper:UQuarrowWrapper* userName:FString -> UQWPlayerStateProxy*
UpdateName 0x04022401 quarrowWrapper:UQuarrowWrapper* name:FString -> UQWPlayerStateProxy*
UpdateSummaryFriendData 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonSummaryData:FString -> UQWPlayerStateProxy*
GetAttributes 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStateProxy*
UpdateAttributes 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonAttributes:FString wipeExisting:bool -> UQWPlayerStateProxy*
RemoveAttributes 0x04422401 quarrowWrapper:UQuarrowWrapper* attributeNames:TArray<FString>:cref -> UQWPlayerStateProxy*
UpdateUserPictureUrl 0x04022401 quarrowWrapper:UQuarrowWrapper* pictureUrl:FString -> UQWPlayerStateProxy*
UpdateContactEmail 0x04022401 quarrowWrapper:UQuarrowWrapper* contactEmail:FString -> UQWPlayerStateProxy*
ClearUserStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* statusName:FString -> UQWPlayerStateProxy*
ExtendUserStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* statusName:FString additionalSecs:int32 details:FString -> UQWPlayerStateProxy*
GetUserStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* statusName:FString -> UQWPlayerStateProxy*
SetUserStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* statusName:FString durationSecs:int32 details:FString -> UQWPlayerStateProxy*
UpdateTimeZoneOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* timeZoneOffset:int32 -> UQWPlayerStateProxy*
UpdateLanguageCode 0x04022401 quarrowWrapper:UQuarrowWrapper* languageCode:FString -> UQWPlayerStateProxy*

class QWPlayerStatisticsProxy 0x008800A0 QWBlueprintCallProxyBase
ReadAllUserStats 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStatisticsProxy*
ReadUserStatsSubset 0x04422401 quarrowWrapper:UQuarrowWrapper* userStats:TArray<FString>:cref -> UQWPlayerStatisticsProxy*
ReadUserStatisticsByCategory 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString -> UQWPlayerStatisticsProxy*
ResetAllUserStats 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStatisticsProxy*
IncrementUserStats 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonData:FString -> UQWPlayerStatisticsProxy*
GetNextExperienceLevel 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPlayerStatisticsProxy*
IncrementExperiencePoints 0x04022401 quarrowWrapper:UQuarrowWrapper* xpValue:int32 -> UQWPlayerStatisticsProxy*
SetExperiencePoints 0x04022401 quarrowWrapper:UQuarrowWrapper* xpValue:int32 -> UQWPlayerStatisticsProxy*
ProcessStatistics 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonData:FString -> UQWPlayerStatisticsProxy*

class QWGamificationProxy 0x008800A0 QWBlueprintCallProxyBase
ReadAllGamification 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadMilestones 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadAchievements 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadXpLevelsMetaData 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWGamificationProxy*
ReadAchievedAchievements 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadCompletedMilestones 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadInProgressMilestones 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadMilestonesByCategory 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString includeMetaData:bool -> UQWGamificationProxy*
AwardAchievements 0x04422401 quarrowWrapper:UQuarrowWrapper* achievements:TArray<FString>:cref -> UQWGamificationProxy*
ReadQuests 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadCompletedQuests 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadInProgressQuests 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadNotStartedQuests 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadQuestsWithStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadQuestsWithBasicPercentage 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadQuestsWithComplexPercentage 0x04022401 quarrowWrapper:UQuarrowWrapper* includeMetaData:bool -> UQWGamificationProxy*
ReadQuestsByCategory 0x04022401 quarrowWrapper:UQuarrowWrapper* category:FString includeMetaData:bool -> UQWGamificationProxy*
)TABLE";
