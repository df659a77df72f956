// The entity, custom entity, global entity, user items and item catalog requests as the local
// backend receives them: one row per call, with the optional keys, the ACL given or left out,
// JSON texts that hold no object, the paging contexts sent as text, and 64-bit numbers.

#include "EAcl.h"
#include "QuarrowACL.h"
#include "QuarrowCustomEntity.h"
#include "QuarrowEntity.h"
#include "QuarrowGlobalEntity.h"
#include "QuarrowItemCatalog.h"
#include "QuarrowUserItems.h"
#include "ServiceWireTestSupport.h"

#include <cstdint>

namespace
{
	// An access control list for the tables, rooted while the test runs: {"other": Level}.
	class FTableAcl
	{
	public:
		// The engine's garbage collector may reclaim a UObject once nothing it tracks refers to
		// it, and the raw pointer kept here is not tracked. AddToRoot puts the new object in the
		// root set, so a collection that happens while the rows run leaves it alive. The result of
		// CreateNewACL is used at once, so it has to be a real object.
		explicit FTableAcl(EAcl Level) : Acl(UQuarrowACL::CreateNewACL(Level)) { Acl->AddToRoot(); }
		// Runs when the test body ends, also when a fatal assertion returns from it early, so the
		// rooted object does not outlast its test. A pointer obtained from Get() must not be used
		// after this.
		~FTableAcl()
		{
			// Unrooting comes first, because an object that is being destroyed must not still sit
			// in the root set, which holds it against collection.
			Acl->RemoveFromRoot();
			// Starts the destruction now instead of leaving the object for a later collection to
			// find. The engine still releases the memory itself, which is why there is no delete
			// here.
			Acl->ConditionalBeginDestroy();
		}
		// Hands out the list as the interface that the service methods take. The holder stays
		// responsible for the object, so a caller must neither delete it nor keep the pointer
		// beyond the holder's scope.
		IAcl* Get() const { return Acl; }

	private:
		// The collector does not see this pointer, since the class is no UObject. The object's
		// lifetime therefore hangs on the rooting done in the constructor and undone in the
		// destructor.
		UQuarrowACL* Acl;
	};
}

// Each row gives a label, a call, and the service, operation and data text expected from it. Ids
// differ by kind ("e1", "p1", "t") because they are all plain texts, which the compiler would
// accept in either order; a swap shows up in the expected text. The shared entity calls need this
// most: getSharedEntityForProfileId takes the profile first, updateSharedEntity takes the entity
// first, and the expected keys follow the same two orders.
TEST_F(ServiceWireTest, EntityRequests)
{
	// The [=] lambdas copy this pointer, so the client is asked once and every row calls the same
	// service object.
	QuarrowEntity* E = Client->getEntityService();
	// Declared before the table and destroyed at the end of the body, so the list is alive for
	// each row that passes it. READ_WRITE is expected on the wire as the number 2, which gives
	// "acl":{"other":2}.
	const FTableAcl ReadWriteAcl(EAcl::READ_WRITE);
	// The lambdas should capture this plain address. Naming ReadWriteAcl inside a [=] lambda would
	// copy the holder, and the destructor of each copy would unroot and destroy the list.
	IAcl* Acl = ReadWriteAcl.Get();
	// An empty text is treated in two ways. The where and orderBy of getList and
	// getSharedEntitiesListForProfileId are left out when empty, while the data of createEntity
	// and the where of getListCount are written as null. Leaving out depends on emptiness, not on
	// content: "nope" and "[]" are not empty, so getList still writes both keys, but neither text
	// holds an object and both become null. The same happens to "[1]" as the data of updateEntity,
	// since an array is no object.
	ExpectWire({
		{ "getEntity", [=](IServerCallback* C) { E->getEntity(TEXT("e1"), C); }, "entity", "READ", R"({"entityId":"e1"})" },
		{ "getSingleton", [=](IServerCallback* C) { E->getSingleton(TEXT("t"), C); }, "entity", "READ_SINGLETON", R"({"entityType":"t"})" },
		{ "createEntity, ACL", [=](IServerCallback* C) { E->createEntity(TEXT("t"), TEXT("{\"a\":1}"), Acl, C); }, "entity", "CREATE",
			R"({"entityType":"t","data":{"a":1},"acl":{"other":2}})" },
		{ "createEntity, no data, no ACL", [=](IServerCallback* C) { E->createEntity(TEXT("t"), TEXT(""), nullptr, C); }, "entity", "CREATE",
			R"({"entityType":"t","data":null})" },
		{ "getEntitiesByType", [=](IServerCallback* C) { E->getEntitiesByType(TEXT("t"), C); }, "entity", "READ_BY_TYPE", R"({"entityType":"t"})" },
		{ "updateEntity, no ACL", [=](IServerCallback* C) { E->updateEntity(TEXT("e1"), TEXT("t"), TEXT("{\"a\":1}"), nullptr, 3, C); }, "entity", "UPDATE",
			R"({"entityId":"e1","entityType":"t","data":{"a":1},"version":3})" },
		{ "updateEntity, ACL before the version", [=](IServerCallback* C) { E->updateEntity(TEXT("e1"), TEXT("t"), TEXT("[1]"), Acl, -1, C); }, "entity", "UPDATE",
			R"({"entityId":"e1","entityType":"t","data":null,"acl":{"other":2},"version":-1})" },
		{ "updateSingleton", [=](IServerCallback* C) { E->updateSingleton(TEXT("t"), TEXT("{\"b\":true}"), C); }, "entity", "UPDATE_SINGLETON",
			R"({"entityType":"t","data":{"b":true}})" },
		{ "deleteEntity", [=](IServerCallback* C) { E->deleteEntity(TEXT("e1"), C); }, "entity", "DELETE", R"({"entityId":"e1"})" },
		{ "deleteSingleton", [=](IServerCallback* C) { E->deleteSingleton(TEXT("t"), C); }, "entity", "DELETE_SINGLETON", R"({"entityType":"t"})" },
		{ "getSharedEntityForProfileId: profile first", [=](IServerCallback* C) { E->getSharedEntityForProfileId(TEXT("p1"), TEXT("e1"), C); }, "entity",
			"READ_SHARED_ENTITY", R"({"targetPlayerId":"p1","entityId":"e1"})" },
		{ "getSharedEntitiesForProfileId", [=](IServerCallback* C) { E->getSharedEntitiesForProfileId(TEXT("p1"), C); }, "entity", "READ_SHARED",
			R"({"targetPlayerId":"p1"})" },
		{ "getSharedEntitiesListForProfileId", [=](IServerCallback* C) { E->getSharedEntitiesListForProfileId(TEXT("p1"), TEXT("{\"x\":1}"), TEXT("{\"y\":-1}"), 10, C); },
			"entity", "READ_SHARED_ENTITIES_LIST", R"({"targetPlayerId":"p1","where":{"x":1},"orderBy":{"y":-1},"maxReturn":10})" },
		{ "getSharedEntitiesListForProfileId, no query", [=](IServerCallback* C) { E->getSharedEntitiesListForProfileId(TEXT("p1"), TEXT(""), TEXT(""), 0, C); },
			"entity", "READ_SHARED_ENTITIES_LIST", R"({"targetPlayerId":"p1","maxReturn":0})" },
		{ "updateSharedEntity: entity first", [=](IServerCallback* C) { E->updateSharedEntity(TEXT("e1"), TEXT("p1"), TEXT("t"), TEXT("{}"), C); }, "entity",
			"UPDATE_SHARED", R"({"entityId":"e1","targetPlayerId":"p1","entityType":"t","data":{}})" },
		{ "getList, no query", [=](IServerCallback* C) { E->getList(TEXT(""), TEXT(""), 5, C); }, "entity", "GET_LIST", R"({"maxReturn":5})" },
		{ "getList, where only", [=](IServerCallback* C) { E->getList(TEXT("{\"x\":1}"), TEXT(""), 5, C); }, "entity", "GET_LIST",
			R"({"where":{"x":1},"maxReturn":5})" },
		{ "getList, texts that hold no object", [=](IServerCallback* C) { E->getList(TEXT("nope"), TEXT("[]"), 5, C); }, "entity", "GET_LIST",
			R"({"where":null,"orderBy":null,"maxReturn":5})" },
		{ "getListCount, empty", [=](IServerCallback* C) { E->getListCount(TEXT(""), C); }, "entity", "GET_LIST_COUNT", R"({"where":null})" },
		{ "getPage", [=](IServerCallback* C) { E->getPage(TEXT("{\"pagination\":{\"rowsPerPage\":5}}"), C); }, "entity", "GET_PAGE",
			R"({"context":{"pagination":{"rowsPerPage":5}}})" },
		{ "getPageOffset: the context as text", [=](IServerCallback* C) { E->getPageOffset(TEXT("{\"a\":1}"), -2, C); }, "entity", "GET_PAGE_BY_OFFSET",
			R"({"context":"{\"a\":1}","pageOffset":-2})" },
		{ "incrementUserEntityData", [=](IServerCallback* C) { E->incrementUserEntityData(TEXT("e1"), TEXT("{\"n\":1}"), C); }, "entity",
			"INCREMENT_USER_ENTITY_DATA", R"({"entityId":"e1","data":{"n":1}})" },
		{ "incrementSharedUserEntityData", [=](IServerCallback* C) { E->incrementSharedUserEntityData(TEXT("e1"), TEXT("p1"), TEXT("{\"n\":1}"), C); }, "entity",
			"INCREMENT_SHARED_USER_ENTITY_DATA", R"({"entityId":"e1","targetPlayerId":"p1","data":{"n":1}})" },
	});
}

// The JSON arguments travel here under keys of their own, such as dataJson, whereJson and
// fieldsJson, where the entity service writes data and where. Wherever this table passes an empty
// text, be it data, page context or delete criteria, the key is expected with null. A null ACL
// behaves differently and takes its key away.
TEST_F(ServiceWireTest, CustomEntityRequests)
{
	QuarrowCustomEntity* E = Client->getCustomEntityService();
	// Three rows pass this list, one each for createEntity, updateEntity and updateSingleton, and
	// expect "other":2. The rows that pass nullptr instead expect no acl key at all, not one
	// holding null.
	const FTableAcl ReadWriteAcl(EAcl::READ_WRITE);
	// Taken out of the holder once, so that the lambdas copy an address and the holder's
	// destructor runs a single time, after the table.
	IAcl* Acl = ReadWriteAcl.Get();
	// A double has 53 significant bits, so it holds each whole number up to 2^53 =
	// 9007199254740992 but not the next one. This value, 9007199254740993, lies halfway between
	// 9007199254740992 and 9007199254740994, and the tie goes to the neighbour with the even
	// significand, the lower one. That is the maxReturn expected from getRandomEntitiesMatching.
	// The cast to int64 has to come before the shift, because shifting a 32-bit int by 53 places
	// is undefined.
	const int64 PastExactDoubles = (int64(1) << 53) + 1;
	// getEntityPage sends its context as parsed JSON, so an empty text turns into null.
	// getEntityPageOffset sends the text itself, so {"a":1} arrives as a string with escaped
	// quotes and not as an object. A time to live of 0 or -1 is written as given; zero does not
	// count as left out. When an ACL is present, its key stands between dataJson and timeToLive,
	// in the order of the arguments.
	ExpectWire({
		{ "createEntity, no ACL", [=](IServerCallback* C) { E->createEntity(TEXT("t"), TEXT("{\"a\":1}"), nullptr, 0, false, C); }, "customEntity", "CREATE_ENTITY",
			R"({"entityType":"t","dataJson":{"a":1},"timeToLive":0,"isOwned":false})" },
		{ "createEntity, ACL, no data", [=](IServerCallback* C) { E->createEntity(TEXT("t"), TEXT(""), Acl, -1, true, C); }, "customEntity", "CREATE_ENTITY",
			R"({"entityType":"t","dataJson":null,"acl":{"other":2},"timeToLive":-1,"isOwned":true})" },
		{ "deleteEntity", [=](IServerCallback* C) { E->deleteEntity(TEXT("t"), TEXT("e1"), 2, C); }, "customEntity", "DELETE_ENTITY",
			R"({"entityType":"t","entityId":"e1","version":2})" },
		{ "getCount", [=](IServerCallback* C) { E->getCount(TEXT("t"), TEXT("{\"x\":1}"), C); }, "customEntity", "GET_COUNT",
			R"({"entityType":"t","whereJson":{"x":1}})" },
		{ "getEntityPage, empty context", [=](IServerCallback* C) { E->getEntityPage(TEXT("t"), TEXT(""), C); }, "customEntity", "GET_ENTITY_PAGE",
			R"({"entityType":"t","context":null})" },
		{ "getEntityPageOffset: the context as text", [=](IServerCallback* C) { E->getEntityPageOffset(TEXT("t"), TEXT("{\"a\":1}"), 3, C); }, "customEntity",
			"GET_ENTITY_PAGE_OFFSET", R"({"entityType":"t","context":"{\"a\":1}","pageOffset":3})" },
		{ "readEntity", [=](IServerCallback* C) { E->readEntity(TEXT("t"), TEXT("e1"), C); }, "customEntity", "READ_ENTITY", R"({"entityType":"t","entityId":"e1"})" },
		{ "incrementData", [=](IServerCallback* C) { E->incrementData(TEXT("t"), TEXT("e1"), TEXT("{\"n\":2}"), C); }, "customEntity", "INCREMENT_DATA",
			R"({"entityType":"t","entityId":"e1","fieldsJson":{"n":2}})" },
		{ "incrementSingletonData", [=](IServerCallback* C) { E->incrementSingletonData(TEXT("t"), TEXT("{\"n\":2}"), C); }, "customEntity",
			"INCREMENT_SINGLETON_DATA", R"({"entityType":"t","fieldsJson":{"n":2}})" },
		{ "getRandomEntitiesMatching, 2^53 + 1 arrives as 2^53", [=](IServerCallback* C) { E->getRandomEntitiesMatching(TEXT("t"), TEXT("{\"x\":1}"), PastExactDoubles, C); },
			"customEntity", "GET_RANDOM_ENTITIES_MATCHING", R"({"entityType":"t","whereJson":{"x":1},"maxReturn":9007199254740992})" },
		{ "updateEntity, ACL before the time to live", [=](IServerCallback* C) { E->updateEntity(TEXT("t"), TEXT("e1"), 4, TEXT("{\"a\":1}"), Acl, 3600, C); },
			"customEntity", "UPDATE_ENTITY", R"({"entityType":"t","entityId":"e1","version":4,"dataJson":{"a":1},"acl":{"other":2},"timeToLive":3600})" },
		{ "updateEntityFields", [=](IServerCallback* C) { E->updateEntityFields(TEXT("t"), TEXT("e1"), 4, TEXT("{\"f\":1}"), C); }, "customEntity",
			"UPDATE_ENTITY_FIELDS", R"({"entityType":"t","entityId":"e1","version":4,"fieldsJson":{"f":1}})" },
		{ "updateEntityFieldsSharded", [=](IServerCallback* C) { E->updateEntityFieldsSharded(TEXT("t"), TEXT("e1"), 4, TEXT("{\"f\":1}"), TEXT("{\"k\":\"s\"}"), C); },
			"customEntity", "UPDATE_ENTITY_FIELDS_SHARDED", R"({"entityType":"t","entityId":"e1","version":4,"fieldsJson":{"f":1},"shardKeyJson":{"k":"s"}})" },
		{ "deleteEntities, empty criteria", [=](IServerCallback* C) { E->deleteEntities(TEXT("t"), TEXT(""), C); }, "customEntity", "DELETE_ENTITIES",
			R"({"entityType":"t","deleteCriteria":null})" },
		{ "readSingleton", [=](IServerCallback* C) { E->readSingleton(TEXT("t"), C); }, "customEntity", "READ_SINGLETON", R"({"entityType":"t"})" },
		{ "deleteSingleton", [=](IServerCallback* C) { E->deleteSingleton(TEXT("t"), 3, C); }, "customEntity", "DELETE_SINGLETON",
			R"({"entityType":"t","version":3})" },
		{ "updateSingleton, no ACL", [=](IServerCallback* C) { E->updateSingleton(TEXT("t"), 3, TEXT("{\"a\":1}"), nullptr, 0, C); }, "customEntity",
			"UPDATE_SINGLETON", R"({"entityType":"t","version":3,"dataJson":{"a":1},"timeToLive":0})" },
		{ "updateSingleton, ACL", [=](IServerCallback* C) { E->updateSingleton(TEXT("t"), 3, TEXT("{\"a\":1}"), Acl, 0, C); }, "customEntity",
			"UPDATE_SINGLETON", R"({"entityType":"t","version":3,"dataJson":{"a":1},"acl":{"other":2},"timeToLive":0})" },
		{ "updateSingletonFields", [=](IServerCallback* C) { E->updateSingletonFields(TEXT("t"), 3, TEXT("{\"f\":1}"), C); }, "customEntity",
			"UPDATE_SINGLETON_FIELDS", R"({"entityType":"t","version":3,"fieldsJson":{"f":1}})" },
	});
}

// For some of these calls the keys do not follow the arguments. createEntity and
// createEntityWithIndexedId take the ACL before the data, yet data is expected first and acl last.
// updateEntityOwnerAndAcl takes the version before the owner, yet ownerId is expected ahead of
// version. Take the key order of a new row from the request, not from the method's signature.
TEST_F(ServiceWireTest, GlobalEntityRequests)
{
	QuarrowGlobalEntity* E = Client->getGlobalEntityService();
	// Two levels are in play so that the rows show the value travelling from the argument to the
	// wire: READ_ONLY is expected as 1 and READ_WRITE as 2. With a single level, a fixed number in
	// the request would go unnoticed.
	const FTableAcl ReadOnlyAcl(EAcl::READ_ONLY);
	const FTableAcl ReadWriteAcl(EAcl::READ_WRITE);
	// Both addresses stay valid until the body ends, when the two holders each destroy their own
	// list.
	IAcl* ReadOnly = ReadOnlyAcl.Get();
	IAcl* ReadWrite = ReadWriteAcl.Get();
	// An empty owner id is still written, as "", because ids are plain text and are not parsed. An
	// empty where gives null in getListCount and getRandomEntitiesMatching but disappears from
	// getList. In the row with "bad", where becomes null while the orderBy beside it arrives as
	// {"o":1}, so one unusable text does not spoil the other. With a null ACL, updateEntityAcl and
	// makeSystemEntity still send their request, holding just the id and the version.
	ExpectWire({
		{ "createEntity, no ACL", [=](IServerCallback* C) { E->createEntity(TEXT("t"), 60, nullptr, TEXT("{\"a\":1}"), C); }, "globalEntity", "CREATE",
			R"({"entityType":"t","timeToLive":60,"data":{"a":1}})" },
		{ "createEntity: data before the ACL", [=](IServerCallback* C) { E->createEntity(TEXT("t"), 60, ReadOnly, TEXT("[1]"), C); }, "globalEntity", "CREATE",
			R"({"entityType":"t","timeToLive":60,"data":null,"acl":{"other":1}})" },
		{ "createEntityWithIndexedId", [=](IServerCallback* C) { E->createEntityWithIndexedId(TEXT("t"), TEXT("idx"), -1, ReadWrite, TEXT("{}"), C); },
			"globalEntity", "CREATE_WITH_INDEXED_ID", R"({"entityType":"t","entityIndexedId":"idx","timeToLive":-1,"data":{},"acl":{"other":2}})" },
		{ "updateEntity", [=](IServerCallback* C) { E->updateEntity(TEXT("g1"), 2, TEXT("{\"a\":1}"), C); }, "globalEntity", "UPDATE",
			R"({"entityId":"g1","version":2,"data":{"a":1}})" },
		{ "updateEntityAcl, no ACL", [=](IServerCallback* C) { E->updateEntityAcl(TEXT("g1"), 2, nullptr, C); }, "globalEntity", "UPDATE_ACL",
			R"({"entityId":"g1","version":2})" },
		{ "updateEntityAcl", [=](IServerCallback* C) { E->updateEntityAcl(TEXT("g1"), 2, ReadOnly, C); }, "globalEntity", "UPDATE_ACL",
			R"({"entityId":"g1","version":2,"acl":{"other":1}})" },
		{ "updateEntityTimeToLive", [=](IServerCallback* C) { E->updateEntityTimeToLive(TEXT("g1"), 2, -1, C); }, "globalEntity", "UPDATE_TIME_TO_LIVE",
			R"({"entityId":"g1","version":2,"timeToLive":-1})" },
		{ "deleteEntity", [=](IServerCallback* C) { E->deleteEntity(TEXT("g1"), 2, C); }, "globalEntity", "DELETE", R"({"entityId":"g1","version":2})" },
		{ "readEntity", [=](IServerCallback* C) { E->readEntity(TEXT("g1"), C); }, "globalEntity", "READ", R"({"entityId":"g1"})" },
		{ "getList, no query", [=](IServerCallback* C) { E->getList(TEXT(""), TEXT(""), 7, C); }, "globalEntity", "GET_LIST", R"({"maxReturn":7})" },
		{ "getList, a where that holds no object", [=](IServerCallback* C) { E->getList(TEXT("bad"), TEXT("{\"o\":1}"), 7, C); }, "globalEntity", "GET_LIST",
			R"({"where":null,"orderBy":{"o":1},"maxReturn":7})" },
		{ "getListByIndexedId", [=](IServerCallback* C) { E->getListByIndexedId(TEXT("idx"), 3, C); }, "globalEntity", "GET_LIST_BY_INDEXED_ID",
			R"({"entityIndexedId":"idx","maxReturn":3})" },
		{ "getListCount, empty", [=](IServerCallback* C) { E->getListCount(TEXT(""), C); }, "globalEntity", "GET_LIST_COUNT", R"({"where":null})" },
		{ "getPage", [=](IServerCallback* C) { E->getPage(TEXT("{\"c\":1}"), C); }, "globalEntity", "GET_PAGE", R"({"context":{"c":1}})" },
		{ "getPageOffset: the context as text", [=](IServerCallback* C) { E->getPageOffset(TEXT("{\"c\":1}"), 1, C); }, "globalEntity", "GET_PAGE_BY_OFFSET",
			R"({"context":"{\"c\":1}","pageOffset":1})" },
		{ "incrementGlobalEntityData", [=](IServerCallback* C) { E->incrementGlobalEntityData(TEXT("g1"), TEXT("{\"n\":1}"), C); }, "globalEntity",
			"INCREMENT_GLOBAL_ENTITY_DATA", R"({"entityId":"g1","data":{"n":1}})" },
		{ "getRandomEntitiesMatching, empty", [=](IServerCallback* C) { E->getRandomEntitiesMatching(TEXT(""), 2, C); }, "globalEntity",
			"GET_RANDOM_ENTITIES_MATCHING", R"({"where":null,"maxReturn":2})" },
		{ "updateEntityIndexedId", [=](IServerCallback* C) { E->updateEntityIndexedId(TEXT("g1"), 2, TEXT("idx2"), C); }, "globalEntity", "UPDATE_INDEXED_ID",
			R"({"entityId":"g1","version":2,"entityIndexedId":"idx2"})" },
		{ "updateEntityOwnerAndAcl: owner before version", [=](IServerCallback* C) { E->updateEntityOwnerAndAcl(TEXT("g1"), 2, TEXT(""), ReadWrite, C); },
			"globalEntity", "UPDATE_ENTITY_OWNER_AND_ACL", R"({"entityId":"g1","ownerId":"","version":2,"acl":{"other":2}})" },
		{ "makeSystemEntity, no ACL", [=](IServerCallback* C) { E->makeSystemEntity(TEXT("g1"), 2, nullptr, C); }, "globalEntity", "MAKE_SYSTEM_ENTITY",
			R"({"entityId":"g1","version":2})" },
	});
}

// Two services share this table, and the service name in each row tells them apart. Neighbouring
// numbers and flags get different values, so that a swap would change the data: giveUserItemTo
// passes version 4 and quantity 3, and the two promotion calls pass one true and one false.
TEST_F(ServiceWireTest, UserItemsAndCatalogRequests)
{
	// Both services are fetched before the table, and each [=] lambda copies just the pointer it
	// names.
	QuarrowUserItems* U = Client->getUserItemsService();
	QuarrowItemCatalog* Catalog = Client->getItemCatalogService();
	// Empty options have two outcomes: awardUserItemWithOptions and openBundle write optionsJson
	// as null, while getItemsOnPromotion leaves the key out. The award and purchase calls with
	// options share the operation of the calls without them, so on the wire the optionsJson key is
	// what separates each pair. refreshBlockchainUserItems takes nothing but the callback and
	// still sends an object, the empty {}. An empty defId stays an empty string.
	ExpectWire({
		{ "awardUserItem", [=](IServerCallback* C) { U->awardUserItem(TEXT("d1"), 2, true, C); }, "userItems", "AWARD_USER_ITEM",
			R"({"defId":"d1","quantity":2,"includeDef":true})" },
		{ "awardUserItemWithOptions: its sister's operation", [=](IServerCallback* C) { U->awardUserItemWithOptions(TEXT("d1"), 2, true, TEXT("{\"o\":1}"), C); },
			"userItems", "AWARD_USER_ITEM", R"({"defId":"d1","quantity":2,"includeDef":true,"optionsJson":{"o":1}})" },
		{ "awardUserItemWithOptions, empty options", [=](IServerCallback* C) { U->awardUserItemWithOptions(TEXT("d1"), 2, true, TEXT(""), C); }, "userItems",
			"AWARD_USER_ITEM", R"({"defId":"d1","quantity":2,"includeDef":true,"optionsJson":null})" },
		{ "dropUserItem", [=](IServerCallback* C) { U->dropUserItem(TEXT("i1"), 1, false, C); }, "userItems", "DROP_USER_ITEM",
			R"({"itemId":"i1","quantity":1,"includeDef":false})" },
		{ "getItemsOnPromotion, no options", [=](IServerCallback* C) { U->getItemsOnPromotion(TEXT("s1"), true, false, TEXT(""), C); }, "userItems",
			"GET_ITEMS_ON_PROMOTION", R"({"shopId":"s1","includeDef":true,"includePromotionDetails":false})" },
		{ "getItemsOnPromotion, options", [=](IServerCallback* C) { U->getItemsOnPromotion(TEXT("s1"), true, false, TEXT("{\"o\":1}"), C); }, "userItems",
			"GET_ITEMS_ON_PROMOTION", R"({"shopId":"s1","includeDef":true,"includePromotionDetails":false,"optionsJson":{"o":1}})" },
		{ "getItemPromotionDetails", [=](IServerCallback* C) { U->getItemPromotionDetails(TEXT("d1"), TEXT("s1"), false, true, C); }, "userItems",
			"GET_ITEM_PROMOTION_DETAILS", R"({"defId":"d1","shopId":"s1","includeDef":false,"includePromotionDetails":true})" },
		{ "getUserItemsPage", [=](IServerCallback* C) { U->getUserItemsPage(TEXT("{\"p\":1}"), true, C); }, "userItems", "GET_USER_ITEMS_PAGE",
			R"({"context":{"p":1},"includeDef":true})" },
		{ "getUserItemsPageOffset: the context as text", [=](IServerCallback* C) { U->getUserItemsPageOffset(TEXT("{\"p\":1}"), 2, false, C); }, "userItems",
			"GET_USER_ITEMS_PAGE_OFFSET", R"({"context":"{\"p\":1}","pageOffset":2,"includeDef":false})" },
		{ "getUserItem", [=](IServerCallback* C) { U->getUserItem(TEXT("i1"), true, C); }, "userItems", "GET_USER_ITEM", R"({"itemId":"i1","includeDef":true})" },
		{ "giveUserItemTo", [=](IServerCallback* C) { U->giveUserItemTo(TEXT("p1"), TEXT("i1"), 4, 3, true, C); }, "userItems", "GIVE_USER_ITEM_TO",
			R"({"profileId":"p1","itemId":"i1","version":4,"quantity":3,"immediate":true})" },
		{ "purchaseUserItem", [=](IServerCallback* C) { U->purchaseUserItem(TEXT("d1"), 1, TEXT("s1"), false, C); }, "userItems", "PURCHASE_USER_ITEM",
			R"({"defId":"d1","quantity":1,"shopId":"s1","includeDef":false})" },
		{ "purchaseUserItemsWithOptions: its sister's operation", [=](IServerCallback* C) { U->purchaseUserItemsWithOptions(TEXT("d1"), 1, TEXT("s1"), false, TEXT("{\"o\":1}"), C); },
			"userItems", "PURCHASE_USER_ITEM", R"({"defId":"d1","quantity":1,"shopId":"s1","includeDef":false,"optionsJson":{"o":1}})" },
		{ "receiveUserItemFrom", [=](IServerCallback* C) { U->receiveUserItemFrom(TEXT("p1"), TEXT("i1"), C); }, "userItems", "RECEIVE_USER_ITEM_FROM",
			R"({"profileId":"p1","itemId":"i1"})" },
		{ "openBundle, empty options", [=](IServerCallback* C) { U->openBundle(TEXT("i1"), 4, 1, true, TEXT(""), C); }, "userItems", "OPEN_BUNDLE",
			R"({"itemId":"i1","version":4,"quantity":1,"includeDef":true,"optionsJson":null})" },
		{ "sellUserItem", [=](IServerCallback* C) { U->sellUserItem(TEXT("i1"), 4, 2, TEXT("s1"), true, C); }, "userItems", "SELL_USER_ITEM",
			R"({"itemId":"i1","version":4,"quantity":2,"shopId":"s1","includeDef":true})" },
		{ "updateUserItemData", [=](IServerCallback* C) { U->updateUserItemData(TEXT("i1"), 4, TEXT("{\"d\":1}"), C); }, "userItems", "UPDATE_USER_ITEM_DATA",
			R"({"itemId":"i1","version":4,"newItemData":{"d":1}})" },
		{ "useUserItem, empty data", [=](IServerCallback* C) { U->useUserItem(TEXT("i1"), 4, TEXT(""), true, C); }, "userItems", "USE_USER_ITEM",
			R"({"itemId":"i1","version":4,"newItemData":null,"includeDef":true})" },
		{ "publishUserItemToBlockchain", [=](IServerCallback* C) { U->publishUserItemToBlockchain(TEXT("i1"), 4, C); }, "userItems",
			"PUBLISH_USER_ITEM_TO_BLOCKCHAIN", R"({"itemId":"i1","version":4})" },
		{ "refreshBlockchainUserItems", [=](IServerCallback* C) { U->refreshBlockchainUserItems(C); }, "userItems", "REFRESH_BLOCKCHAIN_USER_ITEMS", "{}" },
		{ "removeUserItemFromBlockchain", [=](IServerCallback* C) { U->removeUserItemFromBlockchain(TEXT("i1"), 4, C); }, "userItems",
			"REMOVE_USER_ITEM_FROM_BLOCKCHAIN", R"({"itemId":"i1","version":4})" },

		{ "getCatalogItemDefinition, empty id", [=](IServerCallback* C) { Catalog->getCatalogItemDefinition(TEXT(""), C); }, "itemCatalog",
			"GET_CATALOG_ITEM_DEFINITION", R"({"defId":""})" },
		{ "getCatalogItemsPage, empty context", [=](IServerCallback* C) { Catalog->getCatalogItemsPage(TEXT(""), C); }, "itemCatalog", "GET_CATALOG_ITEMS_PAGE",
			R"({"context":null})" },
		{ "getCatalogItemsPageOffset: the context as text", [=](IServerCallback* C) { Catalog->getCatalogItemsPageOffset(TEXT("{\"c\":1}"), -1, C); },
			"itemCatalog", "GET_CATALOG_ITEMS_PAGE_OFFSET", R"({"context":"{\"c\":1}","pageOffset":-1})" },
	});
}
