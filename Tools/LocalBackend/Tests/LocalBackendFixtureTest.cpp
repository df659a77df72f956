// Proves the fixture and the backend on the wire with raw libcurl requests:
// signed packets, a gzip body, and a clean stop.
#include "LocalBackendFixture.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

using namespace QWLocalBackend;
using nlohmann::json;

namespace
{

// Each digest byte becomes two lowercase hex digits, so the 16 bytes of an MD5 digest give 32
// characters. This text goes into the X-SIG header.
std::string md5Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i)
    {
        // The high half of the byte goes first and a leading zero is kept: 0x0a gives "0a", 0x3f
        // gives "3f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Packs the whole text in one deflate call. That works because the output buffer is sized for the
// worst case beforehand and cut to the real length afterwards.
std::string gzipBytes(const std::string& data)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper, which is what Content-Encoding: gzip promises.
    EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound has to come after deflateInit2, since it works out the bound from the stream's
    // settings. With that much room, Z_FINISH must end in Z_STREAM_END at the first call.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Unpacks gzip data of unknown unpacked size through a fixed buffer. A failed check doesn't stop
// the function: it still returns whatever was decoded up to the error.
std::string gunzipBytes(const std::string& data)
{
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 16 + MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[4096];
    int rc = Z_OK;
    // Z_OK means there is more to do. The end of the stream leaves the loop, and so does any
    // error, including the Z_BUF_ERROR that cut-off input gives once no progress is possible.
    // 10000 unpacked bytes take rounds of 4096, 4096 and 1808.
    while (rc == Z_OK)
    {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so the difference is the number of bytes written
        // in this round.
        out.append(buf, sizeof buf - z.avail_out);
    }
    EXPECT_EQ(rc, Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

// Sends one packet as the client does: condensed JSON, signed over the plain bytes.
HttpResult postPacket(const LocalBackend& backend, const json& messages, const std::string& sessionId, bool compress,
                      long packetId, std::vector<std::string>* responseHeaders = nullptr)
{
    const json packet = {{"packetId", packetId}, {"sessionId", sessionId},
                         {"gameId", backend.options().mainApp.id}, {"messages", messages}};
    // Serialized once and kept, because the signature has to cover exactly the bytes that are sent
    // or compressed. The header order below matters too: SignedPacketRoundTrip compares the names
    // in sequence.
    const std::string body = packet.dump();
    std::vector<std::string> headers{"Content-Type: application/json",
                                     "X-Quarrow-PacketId: " + std::to_string(packetId)};
    if (compress)
    {
        // The answer is not unpacked on the way back: with compress set, the caller gets a gzip
        // body and must pass it through gunzipBytes before parsing.
        headers.emplace_back("Content-Encoding: gzip");
        headers.emplace_back("Accept-Encoding: gzip");
    }
    // The secret is appended to the JSON for hashing but is not sent. The hash is taken before
    // compression, so the receiver has to unpack a gzip body before it can check the signature.
    headers.push_back("X-SIG: " + md5Hex(body + backend.options().mainApp.secret));
    headers.push_back("X-APPID: " + backend.options().mainApp.id);
    return httpRequest("POST", backend.dispatcherUrl(), compress ? gzipBytes(body) : body, headers,
                       std::chrono::seconds(10), responseHeaders);
}

// The result is an array holding one message, ready to be the packet's "messages" value. The
// external id is fixed, so repeated calls name the same user.
json authenticate()
{
    return json::array({{{"service", "authenticationV2"},
                         {"operation", "AUTHENTICATE"},
                         {"data",
                          {{"externalId", "6F1C2A3B-0000-4000-8000-000000000001"},
                           {"authenticationToken", ""},
                           {"authenticationType", "Anonymous"},
                           {"forceCreate", true}}}}});
}

class LocalBackendFixture : public LocalBackendTest
{
protected:
    // Sends through postPacket with the next packet id. The id is used up even when the request
    // fails, and the caller passes on the session id from the authentication answer.
    HttpResult post(const json& messages, const std::string& sessionId, bool compress,
                    std::vector<std::string>* responseHeaders = nullptr)
    {
        return postPacket(backend(), messages, sessionId, compress, m_packetId++, responseHeaders);
    }

    // GoogleTest builds a new fixture object for every test, so numbering restarts at 0 just as
    // the backend is reset.
    long m_packetId = 0;
};

TEST_F(LocalBackendFixture, SignedPacketRoundTrip)
{
    // Authentication has to come first, with no session id yet; its answer supplies the session id
    // for the second packet.
    const HttpResult auth = post(authenticate(), "", false);
    // Fatal on purpose: the lines below parse the body and take ids from it, which makes no sense
    // without a proper answer.
    ASSERT_TRUE(auth.ok()) << auth.status << " " << auth.error << " " << auth.body;
    const json authEntry = json::parse(auth.body)["responses"][0];
    ASSERT_EQ(authEntry["status"], 200) << auth.body;
    const std::string sessionId = authEntry["data"]["sessionId"];
    const std::string profileId = authEntry["data"]["profileId"];
    EXPECT_EQ(authEntry["data"]["maxBundleMsgs"], 10);

    // Two messages travel in one packet, and the answers are expected in the same order: index 0
    // for playerState, index 1 for heartbeat.
    const HttpResult read = post(json::array({{{"service", "playerState"}, {"operation", "READ"}, {"data", json::object()}},
                                              {{"service", "heartbeat"}, {"operation", "READ"}, {"data", json::object()}}}),
                                 sessionId, false);
    ASSERT_TRUE(read.ok()) << read.body;
    const json responses = json::parse(read.body)["responses"];
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0]["data"]["profileId"], profileId);
    EXPECT_EQ(responses[1], (json{{"status", 200}, {"data", json::object()}}));

    // The backend recorded the headers as sent, in order.
    const json recorded = json::parse(backend().requests())["requests"];
    // The authentication and the read make two. This exact count relies on the reset before each
    // test and on control calls not being recorded.
    ASSERT_EQ(recorded.size(), 2u);
    std::vector<std::string> names;
    for (const auto& h : recorded[1]["headers"])
        names.push_back(h[0]);
    // libcurl puts Host first and Content-Length after the headers it was given.
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Content-Type", "X-Quarrow-PacketId", "X-SIG", "X-APPID",
                                               "Content-Length"}));
    EXPECT_EQ(recorded[1]["packet"]["sessionId"], sessionId);
}

TEST_F(LocalBackendFixture, GzipBodiedPacketIsDecodedAndAnsweredInGzip)
{
    std::vector<std::string> headers;
    const HttpResult auth = post(authenticate(), "", true, &headers);
    ASSERT_TRUE(auth.ok()) << auth.status << " " << auth.error << " " << auth.body;
    // Response headers are compared as whole "Name: value" lines, so spelling, case and spacing
    // must match and no line ending may remain.
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Content-Encoding: gzip"), headers.end());
    const json answer = json::parse(gunzipBytes(auth.body));
    EXPECT_EQ(answer["responses"][0]["status"], 200);
    EXPECT_FALSE(answer["responses"][0]["data"]["sessionId"].get<std::string>().empty());
}

TEST_F(LocalBackendFixture, WrongSignatureIsRefusedAndScriptsApply)
{
    const std::string body = R"({"packetId":0,"sessionId":"","gameId":"10001","messages":[]})";
    // The hash is well formed but made with a different secret, so the refusal comes from the
    // signature comparison and not from a missing header.
    HttpResult r = httpRequest("POST", backend().dispatcherUrl(), body,
                               {"X-SIG: " + md5Hex(body + "wrong"), "X-APPID: 10001"}, std::chrono::seconds(10));
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(json::parse(r.body)["reason_code"], 40301);

    ASSERT_TRUE(backend().script(R"({"action":"status","status":503,"body":"busy"})"));
    r = post(authenticate(), "", false);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, "busy");
    // The next post meets this action and not the earlier 503, so that one no longer applies after
    // the request it answered.
    ASSERT_TRUE(backend().script(R"({"action":"drop"})"));
    r = post(authenticate(), "", false);
    // A dropped connection yields no HTTP answer, which HttpResult reports as status 0 with a
    // transport error text.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // Zero, not -1: the control call worked, but none of the three requests above got far enough
    // to open a session.
    EXPECT_EQ(backend().expireSessions(), 0);
}

TEST(LocalBackendProcess, StopLeavesNoProcessAndStartFailsCleanly)
{
    // Declared outside the block so that the process can still be looked up after its LocalBackend
    // object is gone.
    pid_t pid = -1;
    {
        LocalBackend backend;
        std::string error;
        ASSERT_TRUE(backend.start(&error)) << error;
        pid = backend.pid();
        ASSERT_GT(pid, 0);
        // Signal 0 delivers nothing and just checks that the process exists.
        EXPECT_EQ(::kill(pid, 0), 0);
        EXPECT_NE(backend.dispatcherPort(), backend.controlPort());
    }   // the destructor stops it
    // An exited child that nobody has waited for would still be found here, so ESRCH proves that
    // the process was reaped as well as ended.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    Options bad;
    bad.extraArgs = {"--host", "10.0.0.1"};      // refused by the program
    LocalBackend refused(bad);
    std::string error;
    EXPECT_FALSE(refused.start(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(refused.isRunning());
}

// The TLS option: a throw-away authority that the wss listener's certificate
// verifies against, for 127.0.0.1 and localhost, gone with the backend.
TEST(LocalBackendProcess, TlsOptionServesWssWithAThrowAwayAuthority)
{
    Options options;
    options.tls = true;
    // A copy that outlives the backend, needed for the check after the block that the file has
    // been removed.
    std::string caFile;
    {
        LocalBackend backend(options);
        std::string error;
        ASSERT_TRUE(backend.start(&error)) << error;
        caFile = backend.caFile();
        ASSERT_FALSE(caFile.empty());
        // port() returns -1 for a listener the program doesn't have, so a positive number shows
        // that it was announced.
        const std::vector<int> ports{backend.rttWssPort(),     backend.rttWsPort(),    backend.pingPort(),
                                     backend.pingRefusedPort(), backend.relayTcpPort(), backend.relayUdpPort(),
                                     backend.relayWsPort()};
        for (const int port : ports)
            EXPECT_GT(port, 0);
        const std::string port = std::to_string(backend.rttWssPort());
        for (const char* host : {"127.0.0.1", "localhost"})
        {
            // Any HTTP answer proves the handshake: the listener wants a WebSocket upgrade.
            const HttpResult r = httpRequest("GET", std::string("https://") + host + ":" + port + "/", {}, {},
                                             std::chrono::seconds(10), nullptr, caFile);
            EXPECT_TRUE(r.error.empty()) << host << ": " << r.error;
            EXPECT_GE(r.status, 400) << host;
        }
        // The counterpart of the loop above: without caFile the throw-away authority is unknown,
        // so the handshake fails and no HTTP status arrives.
        const HttpResult untrusted =
            httpRequest("GET", "https://127.0.0.1:" + port + "/", {}, {}, std::chrono::seconds(10));
        EXPECT_EQ(untrusted.status, 0);
        EXPECT_FALSE(untrusted.error.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(caFile));

    LocalBackend plain;
    std::string error;
    ASSERT_TRUE(plain.start(&error)) << error;
    EXPECT_EQ(plain.rttWssPort(), -1);
    EXPECT_TRUE(plain.caFile().empty());
    EXPECT_GT(plain.rttWsPort(), 0);
}

// Its own suite, so its tests share a backend started with TLS. There is no packet counter here;
// the test passes ids 0, 1 and 2 itself.
class LocalBackendTlsFixture : public LocalBackendTlsTest
{
};

// The RTT registration names the wss listener until a test asks for other endpoints.
TEST_F(LocalBackendTlsFixture, RegistrationNamesTheWssListener)
{
    const json auth = json::parse(postPacket(backend(), authenticate(), "", false, 0).body);
    const std::string sessionId = auth["responses"][0]["data"]["sessionId"];
    const json request = json::array({{{"service", "rttRegistration"},
                                       {"operation", "REQUEST_CLIENT_CONNECTION"},
                                       {"data", json::object()}}});
    json data = json::parse(postPacket(backend(), request, sessionId, false, 1).body)["responses"][0]["data"];
    // Comparing the whole array also proves that no second endpoint is offered by default.
    EXPECT_EQ(data["endpoints"], (json::array({{{"protocol", "ws"}, {"ssl", true}, {"host", "127.0.0.1"},
                                                {"port", backend().rttWssPort()}}})));
    EXPECT_EQ(data["auth"]["sessionId"], sessionId);

    // The setting shows in the next registration, so the same request is sent again. The endpoints
    // come back in the order given here: index 0 is the plain listener, told apart by "ssl" being
    // false.
    ASSERT_TRUE(backend().rttSettings(R"({"endpoints":["ws","wss"]})"));
    data = json::parse(postPacket(backend(), request, sessionId, false, 2).body)["responses"][0]["data"];
    ASSERT_EQ(data["endpoints"].size(), 2u);
    EXPECT_EQ(data["endpoints"][0]["ssl"], false);
    EXPECT_EQ(data["endpoints"][0]["port"], backend().rttWsPort());
    EXPECT_EQ(backend().rttPush(R"({"service":"chat","operation":"X","data":{}})"), 0);   // nobody connected yet

    // The passcodes in the answer are keyed by the members' cxId, and the ports are those the
    // backend announced at start.
    const json match = json::parse(backend().createRelayMatch(R"({"lobbyId":"L","members":[{"cxId":"a:b:c"}]})"));
    EXPECT_EQ(match["ports"]["udp"], backend().relayUdpPort());
    EXPECT_EQ(match["passcodes"]["a:b:c"].get<std::string>().size(), 16u);
}

} // namespace
