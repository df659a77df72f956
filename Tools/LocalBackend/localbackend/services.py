"""The service operations of the dispatcher: one function per operation that
does something; every other operation answers success with empty data."""

import time

from .state import Refusal

AUTH = "authenticationV2"

# Operations that are served without a session.
NO_SESSION = {
    (AUTH, "AUTHENTICATE"), (AUTH, "GET_SERVER_VERSION"),
    (AUTH, "RESET_EMAIL_PASSWORD"), (AUTH, "RESET_EMAIL_PASSWORD_ADVANCED"),
}

# Identity kinds whose token is a password that the backend checks.
PASSWORD_KINDS = {"Email", "Universal"}

SERVER_VERSION = "local-1"


class Call:
    """One message being answered."""

    def __init__(self, state, app, session, data):
        self.state = state
        self.app = app
        self.session = session
        self.data = data

    def text(self, key):
        value = self.data.get(key, "")
        return value if isinstance(value, str) else ""

    def flag(self, key):
        return self.data.get(key) is True

    def profile(self):
        return self.state.profiles[self.session.profile_id]


def missing_profile():
    return Refusal(202, 40206, "No profile holds this identity and forceCreate is false")


def check_password(profile, kind, token):
    if kind in PASSWORD_KINDS and profile.identities[kind][1] != token:
        raise Refusal(403, 40307, "Token does not match user")


def session_reply(state, profile, session, new_user):
    return {
        "sessionId": session.session_id, "profileId": profile.profile_id,
        "playerName": profile.name, "newUser": new_user,
        "parentProfileId": profile.parent_id or "",
        "server_time": int(time.time() * 1000),
    }


# --- authenticationV2 --------------------------------------------------------

def authenticate(call):
    state = call.state
    kind = call.text("authenticationType")
    external_id = call.text("externalId")
    token = call.text("authenticationToken")
    auth_name = call.text("externalAuthName")
    if not kind:
        raise Refusal(400, 40209, "Missing authenticationType")
    if not external_id:
        raise Refusal(400, 40209, "Missing externalId")
    profile = state.find_identity(call.app.app_id, kind, external_id, auth_name)
    new_user = profile is None
    if profile is None:
        if not call.flag("forceCreate"):
            raise missing_profile()
        profile = state.new_profile(call.app.app_id)
        state.attach_identity(profile, kind, external_id, token, auth_name)
    else:
        check_password(profile, kind, token)
        if kind not in PASSWORD_KINDS:        # external kinds: accepted as given
            profile.identities[kind][1] = token
    profile.login_count += 1
    session = state.new_session(profile)
    call.session = session
    limits = state.limits
    reply = session_reply(state, profile, session, new_user)
    reply.update({
        "playerSessionExpiry": limits.playerSessionExpiry,
        "maxBundleMsgs": limits.maxBundleMsgs,
        "maxKillCount": limits.maxKillCount,
        "compressIfLarger": limits.compressIfLarger,
        "loginCount": profile.login_count,
    })
    return reply


def get_server_version(call):
    return {"serverVersion": SERVER_VERSION}


# --- playerState ------------------------------------------------------------

def read_player_state(call):
    p = call.profile()
    return {"profileId": p.profile_id, "playerName": p.name, "experiencePoints": 0,
            "experienceLevel": 0, "statistics": {}, "currency": {}, "loginCount": p.login_count,
            "createdAt": int(p.created * 1000)}


def update_name(call):
    p = call.profile()
    p.name = call.text("playerName")
    return {"playerName": p.name}


def logout(call):
    call.state.end_session(call.session.session_id, 40304)
    return {}


def full_reset(call):
    call.state.delete_profile(call.profile())
    return {}


# --- identity -----------------------------------------------------------------

def _identity_args(call):
    kind = call.text("authenticationType")
    external_id = call.text("externalId")
    if not kind or not external_id:
        raise Refusal(400, 40209, "Missing externalId or authenticationType")
    return kind, external_id, call.text("authenticationToken"), call.text("externalAuthName")


def attach(call):
    kind, external_id, token, auth_name = _identity_args(call)
    profile = call.profile()
    holder = call.state.find_identity(profile.app_id, kind, external_id, auth_name)
    if holder is not None and holder is not profile:
        raise Refusal(400, 40210, "Identity is attached to another profile")
    if kind in profile.identities and holder is not profile:
        raise Refusal(400, 40211, "Profile already has an identity of this type")
    call.state.attach_identity(profile, kind, external_id, token, auth_name)
    return {}


def merge(call):
    kind, external_id, token, auth_name = _identity_args(call)
    state = call.state
    current = call.profile()
    other = state.find_identity(current.app_id, kind, external_id, auth_name)
    if other is None:
        raise missing_profile()
    check_password(other, kind, token)
    if other is not current:
        # The signed-in profile merges into the one that holds the identity;
        # its sessions follow.
        for k in list(current.identities):
            ext, tok, name = current.identities[k]
            state.detach_identity(current, k)
            if k not in other.identities:
                state.attach_identity(other, k, ext, tok, name)
        other.name = other.name or current.name
        for session in state.sessions.values():
            if session.profile_id == current.profile_id:
                session.profile_id = other.profile_id
        state.profiles.pop(current.profile_id, None)
    return {"profileId": other.profile_id}


def detach(call):
    kind = call.text("authenticationType")
    external_id = call.text("externalId")
    profile = call.profile()
    if profile.identities.get(kind, [None])[0] != external_id:
        raise Refusal(400, 40212, "Identity not found on this profile")
    others = [k for k in profile.identities if k not in (kind, "Anonymous")]
    if not others and not call.flag("confirmAnonymous"):
        raise Refusal(400, 40213, "Detaching would leave the profile without a login identity")
    call.state.detach_identity(profile, kind)
    return {}


def get_identities(call):
    p = call.profile()
    return {"identities": {k: v[0] for k, v in p.identities.items() if k != "Anonymous"}}


def switch_to_child(call):
    state = call.state
    child_app = state.apps.get(call.text("gameId"))
    if child_app is None or child_app.parent != call.app.app_id:
        raise Refusal(400, 40214, "Not a child app of this app")
    parent = call.profile()
    wanted = call.text("profileId")
    child_id = parent.children.get(child_app.app_id)
    new_user = False
    if wanted and wanted != child_id:
        raise missing_profile()
    child = state.profiles.get(child_id) if child_id else None
    if child is None:
        if not call.flag("forceCreate"):
            raise missing_profile()
        child = state.new_profile(child_app.app_id, parent_id=parent.profile_id)
        parent.children[child_app.app_id] = child.profile_id
        new_user = True
    child.login_count += 1
    session = state.new_session(child)
    reply = session_reply(state, child, session, new_user)
    reply["switchToAppId"] = child_app.app_id
    return reply


def switch_to_parent(call):
    state = call.state
    child = call.profile()
    parent = state.profiles.get(child.parent_id) if child.parent_id else None
    if parent is None:
        raise Refusal(400, 40215, "No parent profile")
    session = state.new_session(parent)
    reply = session_reply(state, parent, session, False)
    reply["switchToAppId"] = parent.app_id
    return reply


def get_child_profiles(call):
    state = call.state
    profiles = []
    for app_id, pid in call.profile().children.items():
        child = state.profiles.get(pid)
        if child is not None:
            profiles.append({"appId": app_id, "profileId": pid, "profileName": child.name})
    return {"profiles": profiles}


# --- file -----------------------------------------------------------------------

def prepare_user_upload(call):
    size = call.data.get("fileSize")
    if not isinstance(size, (int, float)) or isinstance(size, bool) or size < 0 or size != int(size):
        raise Refusal(400, 40216, "Missing or bad fileSize")
    if size > call.state.limits.maxUploadBytes:
        raise Refusal(400, 40217, "File too large")
    details = {k: call.data[k] for k in ("cloudPath", "cloudFilename", "shareable", "replaceIfExists", "localPath")
               if k in call.data}
    details["fileSize"] = int(size)
    details["profileId"] = call.session.profile_id
    upload = call.state.new_upload(call.session, details, int(size))
    details["uploadId"] = upload.upload_id
    return {"fileDetails": dict(details)}


OPERATIONS = {
    (AUTH, "AUTHENTICATE"): authenticate,
    (AUTH, "GET_SERVER_VERSION"): get_server_version,
    ("playerState", "READ"): read_player_state,
    ("playerState", "UPDATE_NAME"): update_name,
    ("playerState", "LOGOUT"): logout,
    ("playerState", "FULL_PLAYER_RESET"): full_reset,
    ("identity", "ATTACH"): attach,
    ("identity", "MERGE"): merge,
    ("identity", "DETACH"): detach,
    ("identity", "GET_IDENTITIES"): get_identities,
    ("identity", "SWITCH_TO_CHILD_PROFILE"): switch_to_child,
    ("identity", "SWITCH_TO_PARENT_PROFILE"): switch_to_parent,
    ("identity", "GET_CHILD_PROFILES"): get_child_profiles,
    ("file", "PREPARE_USER_UPLOAD"): prepare_user_upload,
}


def run_packet(state, app, packet):
    """Answer every message of a packet, in order; add queued events."""
    session_id = packet.get("sessionId", "")
    responses = []
    current = {"session_id": session_id}
    for message in packet["messages"]:
        responses.append(run_message(state, app, current, message))
    answer = {"responses": responses}
    events = state.take_events(current["session_id"])
    if events:
        answer["events"] = events
    return answer


def run_message(state, app, current, message):
    if not isinstance(message, dict) or not isinstance(message.get("service"), str) \
            or not isinstance(message.get("operation"), str):
        return Refusal(400, 40002, "Invalid message").entry()
    service, operation = message["service"], message["operation"]
    data = message.get("data")
    if not isinstance(data, dict):
        data = {}
    override = state.take_override(service, operation)
    if override is not None:
        return override
    try:
        session = None
        if (service, operation) not in NO_SESSION:
            session = state.live_session(current["session_id"], app.app_id)
        call = Call(state, app, session, data)
        handler = OPERATIONS.get((service, operation)) or state.operations.get((service, operation))
        result = handler(call) if handler else {}
    except Refusal as refusal:
        return refusal.entry()
    if call.session is not None and call.session is not session and operation == "AUTHENTICATE":
        current["session_id"] = call.session.session_id    # later messages use the new session
    reward = state.take_reward(service, operation)
    if reward is not None:
        result["rewards"] = reward
    return {"status": 200, "data": result}
