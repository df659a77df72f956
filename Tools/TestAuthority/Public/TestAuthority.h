#pragma once

// A throw-away certificate authority and one server certificate signed by it, for tests that
// speak TLS on loopback. Made with the openssl program in a fresh directory under /tmp and
// removed with the object.

#include <string>

namespace QWTestSupport
{

class TestAuthority
{
public:
    TestAuthority() = default;
    ~TestAuthority() { remove(); }
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    // `altNames` as openssl's subjectAltName takes them: "IP:127.0.0.1" or
    // "IP:127.0.0.1,DNS:localhost". The openssl program is QW_OPENSSL when set, else the one
    // found at configure time. False, with the reason in `error`, when a step fails; nothing is
    // left behind then.
    bool make(const std::string& authorityName, const std::string& altNames, std::string* error);
    void remove();

    // Empty until made.
    const std::string& caFile() const { return m_caFile; }
    const std::string& certFile() const { return m_certFile; }
    const std::string& keyFile() const { return m_keyFile; }

private:
    std::string m_dir;
    std::string m_caFile;
    std::string m_certFile;
    std::string m_keyFile;
};

} // namespace QWTestSupport
