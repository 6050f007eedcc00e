// A one-thread HTTP server on 127.0.0.1 for WinInet checks: it answers every request
// with a fixed response, or (silent) accepts and never answers until stopped.
#pragma once

#include <winsock2.h>

#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    // An empty response means silent.
    explicit LoopbackHttpServer(std::string response);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    unsigned short Port() const { return m_port; }
    std::string Url(const std::string& path) const;

private:
    void Serve();

    std::string m_response;
    SOCKET m_listener = INVALID_SOCKET;
    HANDLE m_stop = nullptr;
    unsigned short m_port = 0;
    std::thread m_thread;
};
