// The group and group file services on the wire: every method, with the optional keys left out
// and written, null and non-null ACLs, and the role and strategy texts with their fallbacks.

#include "QuarrowGroup.h"
#include "QuarrowGroupACL.h"
#include "QuarrowGroupFile.h"
#include "ServiceWireTestSupport.h"

namespace
{
	using C = IServerCallback*;
}

// Rows come in pairs where a key is optional, one leaving it out and one writing it. The callback
// parameter is called Cb because C is the alias for its type in this file. Group, profile and
// entity ids are all texts, so "g1", "p1" and "e1" are kept distinct to make an exchanged pair
// visible in the expected data.
TEST_F(ServiceWireTest, GroupRequests)
{
	// Each lambda captures this pointer by value and nothing else unless it lists more, so a row
	// shows in its brackets which shared objects it depends on.
	QuarrowGroup* G = Client->getGroupService();
	// The first argument is the level for outsiders and the second the one for members: this list
	// is expected as {"other":0,"member":2}. A level of 0 is still written out, so NONE differs
	// from passing no ACL, which drops the whole key.
	UQuarrowGroupACL* NoneWrite = UQuarrowGroupACL::CreateNewGroupACL(EAcl::NONE, EAcl::READ_WRITE);
	// Expected as {"other":1,"member":2}. It differs from NoneWrite only in the level for others,
	// so a row given the wrong list would show the wrong number there.
	UQuarrowGroupACL* ReadWrite = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
	// Shows that an empty array is not treated like an empty text: groupTypes is expected as []
	// and not left out.
	const TArray<FString> NoTypes;
	// Two elements, so that the row checks their order as well as their presence. The lambdas
	// capture both arrays by reference, which needs them to stay in scope for as long as the table
	// is in use.
	const TArray<FString> Types = { TEXT("a"), TEXT("b") };
	// Enum values outside the known ones are expected as fallback texts, not as numbers: role 4
	// gives "TYPE_NOT_FOUND" and strategy 2 gives "STRATEGY_NOT_FOUND". Empty texts depend on the
	// method. updateGroupData and incrementGroupData write data as null, while
	// updateGroupEntityData and updateGroupSummaryData drop the key. Attributes of "[1]" are not
	// empty, so their key stays, but an array is no object and the value becomes null.
	// listGroupsPageByOffset and readGroupEntitiesPageByOffset forward the context as a string, so
	// even "ctx", which is no JSON, arrives unchanged.
	ExpectWire({
		{"accept invitation", [G](C Cb) { G->acceptGroupInvitation(TEXT("g1"), Cb); },
			"group", "ACCEPT_GROUP_INVITATION", R"({"groupId":"g1"})"},
		{"add member, no attributes", [G](C Cb) { G->addGroupMember(TEXT("g1"), TEXT("p1"), ERole::ADMIN, TEXT(""), Cb); },
			"group", "ADD_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p1","role":"ADMIN"})"},
		{"add member, role past the table", [G](C Cb) { G->addGroupMember(TEXT("g1"), TEXT("p1"), static_cast<ERole>(4), TEXT(R"({"a":1})"), Cb); },
			"group", "ADD_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p1","role":"TYPE_NOT_FOUND","attributes":{"a":1}})"},
		{"approve join, attributes not an object", [G](C Cb) { G->approveGroupJoinRequest(TEXT("g1"), TEXT("p1"), ERole::MEMBER, TEXT("[1]"), Cb); },
			"group", "APPROVE_GROUP_JOIN_REQUEST", R"({"groupId":"g1","profileId":"p1","role":"MEMBER","attributes":null})"},
		{"auto join, no query", [G](C Cb) { G->autoJoinGroup(TEXT("clan"), EAutoJoinStrategy::JoinRandomGroup, TEXT(""), Cb); },
			"group", "AUTO_JOIN_GROUP", R"({"groupType":"clan","autoJoinStrategy":"JoinRandomGroup"})"},
		{"auto join, strategy past the table", [G](C Cb) { G->autoJoinGroup(TEXT("clan"), static_cast<EAutoJoinStrategy>(2), TEXT(R"({"level":3})"), Cb); },
			"group", "AUTO_JOIN_GROUP", R"({"groupType":"clan","autoJoinStrategy":"STRATEGY_NOT_FOUND","where":{"level":3}})"},
		{"auto join multi, no types", [G, &NoTypes](C Cb) { G->autoJoinGroupMulti(NoTypes, EAutoJoinStrategy::JoinFirstGroup, TEXT(""), Cb); },
			"group", "AUTO_JOIN_GROUP_MULTI", R"({"groupTypes":[],"autoJoinStrategy":"JoinFirstGroup"})"},
		{"auto join multi, query", [G, &Types](C Cb) { G->autoJoinGroupMulti(Types, EAutoJoinStrategy::JoinFirstGroup, TEXT(R"({"x":1})"), Cb); },
			"group", "AUTO_JOIN_GROUP_MULTI", R"({"groupTypes":["a","b"],"autoJoinStrategy":"JoinFirstGroup","where":{"x":1}})"},
		{"cancel invitation", [G](C Cb) { G->cancelGroupInvitation(TEXT("g1"), TEXT("p1"), Cb); },
			"group", "CANCEL_GROUP_INVITATION", R"({"groupId":"g1","profileId":"p1"})"},
		{"create, only the required keys", [G](C Cb) { G->createGroup(TEXT(""), TEXT("clan"), true, nullptr, TEXT(""), TEXT(""), TEXT(""), Cb); },
			"group", "CREATE_GROUP", R"({"groupType":"clan","isOpenGroup":true})"},
		{"create, every key", [G, NoneWrite](C Cb) {
			// The three JSON texts hold different letters because they are neighbours of the same
			// type: d must end up under data, o under ownerAttributes and m under
			// defaultMemberAttributes. The ACL is expected after isOpenGroup and before data, as
			// in the argument list.
			G->createGroup(TEXT("Name"), TEXT("clan"), false, NoneWrite, TEXT(R"({"d":1})"), TEXT(R"({"o":1})"), TEXT(R"({"m":1})"), Cb); },
			"group", "CREATE_GROUP",
			R"({"name":"Name","groupType":"clan","isOpenGroup":false,"acl":{"other":0,"member":2},"data":{"d":1},"ownerAttributes":{"o":1},"defaultMemberAttributes":{"m":1}})"},
		{"create with summary, none given", [G](C Cb) {
			// With each optional argument empty or null, the request is expected to equal the one
			// from createGroup with only its required keys, operation included. An empty summary
			// leaves no summaryData key, not even a null one.
			G->createGroupWithSummaryData(TEXT(""), TEXT("clan"), true, nullptr, TEXT(""), TEXT(""), TEXT(""), TEXT(""), Cb); },
			"group", "CREATE_GROUP", R"({"groupType":"clan","isOpenGroup":true})"},
		{"create with summary", [G](C Cb) {
			// Only the first and the last of the four JSON texts are filled. The two empty
			// attribute texts between them vanish, so summaryData follows data directly, and a
			// summary taken from the wrong position would be missing here.
			G->createGroupWithSummaryData(TEXT(""), TEXT("clan"), true, nullptr, TEXT(R"({"d":1})"), TEXT(""), TEXT(""), TEXT(R"({"s":1})"), Cb); },
			"group", "CREATE_GROUP", R"({"groupType":"clan","isOpenGroup":true,"data":{"d":1},"summaryData":{"s":1}})"},
		{"create entity, ACL", [G, ReadWrite](C Cb) { G->createGroupEntity(TEXT("g1"), TEXT("kind"), true, ReadWrite, TEXT(""), Cb); },
			"group", "CREATE_GROUP_ENTITY", R"({"groupId":"g1","entityType":"kind","isOwnedByGroupMember":true,"acl":{"other":1,"member":2}})"},
		{"create entity, data", [G](C Cb) { G->createGroupEntity(TEXT("g1"), TEXT("kind"), false, nullptr, TEXT(R"({"e":1})"), Cb); },
			"group", "CREATE_GROUP_ENTITY", R"({"groupId":"g1","entityType":"kind","isOwnedByGroupMember":false,"data":{"e":1}})"},
		{"delete", [G](C Cb) { G->deleteGroup(TEXT("g1"), -1, Cb); },
			"group", "DELETE_GROUP", R"({"groupId":"g1","version":-1})"},
		{"delete entity", [G](C Cb) { G->deleteGroupEntity(TEXT("g1"), TEXT("e1"), 3, Cb); },
			"group", "DELETE_GROUP_ENTITY", R"({"groupId":"g1","entityId":"e1","version":3})"},
		{"delete join request", [G](C Cb) { G->deleteGroupJoinRequest(TEXT("g1"), Cb); },
			"group", "DELETE_GROUP_JOIN_REQUEST", R"({"groupId":"g1"})"},
		{"my groups", [G](C Cb) { G->getMyGroups(Cb); }, "group", "GET_MY_GROUPS", "{}"},
		{"increment data, empty text", [G](C Cb) { G->incrementGroupData(TEXT("g1"), TEXT(""), Cb); },
			"group", "INCREMENT_GROUP_DATA", R"({"groupId":"g1","data":null})"},
		{"increment entity data", [G](C Cb) { G->incrementGroupEntityData(TEXT("g1"), TEXT("e1"), TEXT(R"({"n":2})"), Cb); },
			"group", "INCREMENT_GROUP_ENTITY_DATA", R"({"groupId":"g1","entityId":"e1","data":{"n":2}})"},
		{"invite", [G](C Cb) { G->inviteGroupMember(TEXT("g1"), TEXT("p1"), ERole::OWNER, TEXT(""), Cb); },
			"group", "INVITE_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p1","role":"OWNER"})"},
		{"join", [G](C Cb) { G->joinGroup(TEXT("g1"), Cb); }, "group", "JOIN_GROUP", R"({"groupId":"g1"})"},
		{"leave", [G](C Cb) { G->leaveGroup(TEXT("g1"), Cb); }, "group", "LEAVE_GROUP", R"({"groupId":"g1"})"},
		{"list page", [G](C Cb) { G->listGroupsPage(TEXT(R"({"pagination":{"rowsPerPage":10}})"), Cb); },
			"group", "LIST_GROUPS_PAGE", R"({"context":{"pagination":{"rowsPerPage":10}}})"},
		{"list page, empty context", [G](C Cb) { G->listGroupsPage(TEXT(""), Cb); },
			"group", "LIST_GROUPS_PAGE", R"({"context":null})"},
		{"list page by offset: the context stays text", [G](C Cb) { G->listGroupsPageByOffset(TEXT(R"({"a":1})"), -1, Cb); },
			"group", "LIST_GROUPS_PAGE_BY_OFFSET", R"({"context":"{\"a\":1}","pageOffset":-1})"},
		{"groups with member", [G](C Cb) { G->listGroupsWithMember(TEXT("p1"), Cb); },
			"group", "LIST_GROUPS_WITH_MEMBER", R"({"profileId":"p1"})"},
		{"read", [G](C Cb) { G->readGroup(TEXT("g1"), Cb); }, "group", "READ_GROUP", R"({"groupId":"g1"})"},
		{"read data", [G](C Cb) { G->readGroupData(TEXT("g1"), Cb); }, "group", "READ_GROUP_DATA", R"({"groupId":"g1"})"},
		{"entities page", [G](C Cb) { G->readGroupEntitiesPage(TEXT("{}"), Cb); },
			"group", "READ_GROUP_ENTITIES_PAGE", R"({"context":{}})"},
		{"entities page by offset", [G](C Cb) { G->readGroupEntitiesPageByOffset(TEXT("ctx"), 2, Cb); },
			"group", "READ_GROUP_ENTITIES_PAGE_BY_OFFSET", R"({"context":"ctx","pageOffset":2})"},
		{"read entity", [G](C Cb) { G->readGroupEntity(TEXT("g1"), TEXT("e1"), Cb); },
			"group", "READ_GROUP_ENTITY", R"({"groupId":"g1","entityId":"e1"})"},
		{"read members", [G](C Cb) { G->readGroupMembers(TEXT("g1"), Cb); },
			"group", "READ_GROUP_MEMBERS", R"({"groupId":"g1"})"},
		{"reject invitation", [G](C Cb) { G->rejectGroupInvitation(TEXT("g1"), Cb); },
			"group", "REJECT_GROUP_INVITATION", R"({"groupId":"g1"})"},
		{"reject join request", [G](C Cb) { G->rejectGroupJoinRequest(TEXT("g1"), TEXT("p1"), Cb); },
			"group", "REJECT_GROUP_JOIN_REQUEST", R"({"groupId":"g1","profileId":"p1"})"},
		{"remove member", [G](C Cb) { G->removeGroupMember(TEXT("g1"), TEXT("p1"), Cb); },
			"group", "REMOVE_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p1"})"},
		{"update ACL, null", [G](C Cb) { G->updateGroupAcl(TEXT("g1"), nullptr, Cb); },
			"group", "UPDATE_GROUP_ACL", R"({"groupId":"g1"})"},
		{"update ACL", [G, ReadWrite](C Cb) { G->updateGroupAcl(TEXT("g1"), ReadWrite, Cb); },
			"group", "UPDATE_GROUP_ACL", R"({"groupId":"g1","acl":{"other":1,"member":2}})"},
		{"update entity ACL", [G, NoneWrite](C Cb) { G->updateGroupEntityAcl(TEXT("g1"), TEXT("e1"), NoneWrite, Cb); },
			"group", "UPDATE_GROUP_ENTITY_ACL", R"({"groupId":"g1","entityId":"e1","acl":{"other":0,"member":2}})"},
		{"update data, empty text", [G](C Cb) { G->updateGroupData(TEXT("g1"), 1, TEXT(""), Cb); },
			"group", "UPDATE_GROUP_DATA", R"({"groupId":"g1","version":1,"data":null})"},
		{"update entity data, empty text", [G](C Cb) { G->updateGroupEntityData(TEXT("g1"), TEXT("e1"), 2, TEXT(""), Cb); },
			"group", "UPDATE_GROUP_ENTITY_DATA", R"({"groupId":"g1","entityId":"e1","version":2})"},
		{"update entity data", [G](C Cb) { G->updateGroupEntityData(TEXT("g1"), TEXT("e1"), 2, TEXT(R"({"v":true})"), Cb); },
			"group", "UPDATE_GROUP_ENTITY_DATA", R"({"groupId":"g1","entityId":"e1","version":2,"data":{"v":true}})"},
		{"update member", [G](C Cb) { G->updateGroupMember(TEXT("g1"), TEXT("p1"), ERole::OTHER, TEXT(R"({"t":1})"), Cb); },
			"group", "UPDATE_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p1","role":"OTHER","attributes":{"t":1}})"},
		{"update name", [G](C Cb) { G->updateGroupName(TEXT("g1"), TEXT("New"), Cb); },
			"group", "UPDATE_GROUP_NAME", R"({"groupId":"g1","name":"New"})"},
		{"set open", [G](C Cb) { G->setGroupOpen(TEXT("g1"), false, Cb); },
			"group", "SET_GROUP_OPEN", R"({"groupId":"g1","isOpenGroup":false})"},
		{"update summary, empty text", [G](C Cb) { G->updateGroupSummaryData(TEXT("g1"), 4, TEXT(""), Cb); },
			"group", "UPDATE_GROUP_SUMMARY_DATA", R"({"groupId":"g1","version":4})"},
		{"update summary", [G](C Cb) { G->updateGroupSummaryData(TEXT("g1"), 4, TEXT(R"({"s":2})"), Cb); },
			"group", "UPDATE_GROUP_SUMMARY_DATA", R"({"groupId":"g1","version":4,"summaryData":{"s":2}})"},
		{"random matching, no query", [G](C Cb) { G->getRandomGroupsMatching(TEXT(""), 5, Cb); },
			"group", "GET_RANDOM_GROUPS_MATCHING", R"({"maxReturn":5})"},
		{"random matching", [G](C Cb) { G->getRandomGroupsMatching(TEXT(R"({"x":1})"), 5, Cb); },
			"group", "GET_RANDOM_GROUPS_MATCHING", R"({"where":{"x":1},"maxReturn":5})"},
	});
}

// Most file calls send each argument, whatever its value; the ACL is the one that can drop out.
// Versions of the file and of the tree sit close together in copyFile and moveFile, so the rows
// give them different numbers, -1 with 3 and 0 with -2.
TEST_F(ServiceWireTest, GroupFileRequests)
{
	QuarrowGroupFile* F = Client->getGroupFileService();
	// Both rows that use this list expect {"other":1,"member":2}, but under different keys:
	// moveUserToGroupFile writes groupFileAcl and updateFileInfo writes newAcl.
	UQuarrowGroupACL* ReadWrite = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
	// Empty texts are kept in this table. getFileList expects "folderPath":"" and moveFile expects
	// "newTreeId":"", because these are plain strings and not JSON to be parsed or left out. Flags
	// are written when false too, as recurse and overwriteIfPresent show. The checks by name
	// differ in shape: checkFilenameExists sends folder and filename apart, while
	// checkFullpathFilenameExists sends "dir/f.txt" as one text.
	ExpectWire({
		{"check filename", [F](C Cb) { F->checkFilenameExists(TEXT("g1"), TEXT("dir"), TEXT("f.txt"), Cb); },
			"groupFile", "CHECK_FILENAME_EXISTS", R"({"groupId":"g1","folderPath":"dir","filename":"f.txt"})"},
		{"check full path", [F](C Cb) { F->checkFullpathFilenameExists(TEXT("g1"), TEXT("dir/f.txt"), Cb); },
			"groupFile", "CHECK_FULLPATH_FILENAME_EXISTS", R"({"groupId":"g1","fullPathFilename":"dir/f.txt"})"},
		{"copy", [F](C Cb) { F->copyFile(TEXT("g1"), TEXT("f1"), -1, TEXT("t1"), 3, TEXT("n.txt"), true, Cb); },
			"groupFile", "COPY_FILE",
			R"({"groupId":"g1","fileId":"f1","version":-1,"newTreeId":"t1","treeVersion":3,"newFilename":"n.txt","overwriteIfPresent":true})"},
		{"delete", [F](C Cb) { F->deleteFile(TEXT("g1"), TEXT("f1"), 2, TEXT("f.txt"), Cb); },
			"groupFile", "DELETE_FILE", R"({"groupId":"g1","fileId":"f1","version":2,"filename":"f.txt"})"},
		{"CDN URL", [F](C Cb) { F->getCDNUrl(TEXT("g1"), TEXT("f1"), Cb); },
			"groupFile", "GET_CDN_URL", R"({"groupId":"g1","fileId":"f1"})"},
		{"file info", [F](C Cb) { F->getFileInfo(TEXT("g1"), TEXT("f1"), Cb); },
			"groupFile", "GET_FILE_INFO", R"({"groupId":"g1","fileId":"f1"})"},
		{"file info by name", [F](C Cb) { F->getFileInfoSimple(TEXT("g1"), TEXT("dir"), TEXT("f.txt"), Cb); },
			"groupFile", "GET_FILE_INFO_SIMPLE", R"({"groupId":"g1","folderPath":"dir","filename":"f.txt"})"},
		{"file list", [F](C Cb) { F->getFileList(TEXT("g1"), TEXT(""), false, Cb); },
			"groupFile", "GET_FILE_LIST", R"({"groupId":"g1","folderPath":"","recurse":false})"},
		{"move", [F](C Cb) { F->moveFile(TEXT("g1"), TEXT("f1"), 0, TEXT(""), -2, TEXT("m.txt"), false, Cb); },
			"groupFile", "MOVE_FILE",
			R"({"groupId":"g1","fileId":"f1","version":0,"newTreeId":"","treeVersion":-2,"newFilename":"m.txt","overwriteIfPresent":false})"},
		{"move user file, null ACL", [F](C Cb) {
			// The null ACL removes groupFileAcl entirely, so overwriteIfPresent comes right after
			// groupFilename. The five texts before it are all different, since an exchange between
			// the user's path and filename or the group's ids would still compile.
			F->moveUserToGroupFile(TEXT("up"), TEXT("uf"), TEXT("g1"), TEXT("t1"), TEXT("gf"), nullptr, false, Cb); },
			"groupFile", "MOVE_USER_TO_GROUP_FILE",
			R"({"userCloudPath":"up","userCloudFilename":"uf","groupId":"g1","groupTreeId":"t1","groupFilename":"gf","overwriteIfPresent":false})"},
		{"move user file, ACL", [F, ReadWrite](C Cb) {
			// The same call with the ACL present, which puts groupFileAcl between groupFilename
			// and overwriteIfPresent. The flag is true here and false in the row above, so the two
			// rows together show that it follows the argument.
			F->moveUserToGroupFile(TEXT("up"), TEXT("uf"), TEXT("g1"), TEXT("t1"), TEXT("gf"), ReadWrite, true, Cb); },
			"groupFile", "MOVE_USER_TO_GROUP_FILE",
			R"({"userCloudPath":"up","userCloudFilename":"uf","groupId":"g1","groupTreeId":"t1","groupFilename":"gf","groupFileAcl":{"other":1,"member":2},"overwriteIfPresent":true})"},
		{"update info, null ACL", [F](C Cb) { F->updateFileInfo(TEXT("g1"), TEXT("f1"), 1, TEXT("n.txt"), nullptr, Cb); },
			"groupFile", "UPDATE_FILE_INFO", R"({"groupId":"g1","fileId":"f1","version":1,"newFilename":"n.txt"})"},
		{"update info, ACL", [F, ReadWrite](C Cb) { F->updateFileInfo(TEXT("g1"), TEXT("f1"), 1, TEXT("n.txt"), ReadWrite, Cb); },
			"groupFile", "UPDATE_FILE_INFO", R"({"groupId":"g1","fileId":"f1","version":1,"newFilename":"n.txt","newAcl":{"other":1,"member":2}})"},
	});
}
