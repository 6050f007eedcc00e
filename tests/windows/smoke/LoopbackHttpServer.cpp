/*
 * Answers loopback connections one at a time on a background thread, sending the same bytes to
 * each or holding them open in silence. The constructor binds, learns its port and only then
 * starts the thread, so Url() works once construction ends. The destructor signals the stop event,
 * joins the thread, and only then closes the handles the loop uses.
 */
#include "LoopbackHttpServer.h"

#include <ws2tcpip.h>

#include <stdexcept>
#include <vector>

LoopbackHttpServer::LoopbackHttpServer(std::string response) : m_response(std::move(response))
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        throw std::runtime_error("WSAStartup failed");
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // sin_port stays 0, so bind picks a free port; getsockname writes the chosen one back into
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (m_listener == INVALID_SOCKET ||
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // Manual reset: once set, the event stays set for every later check by the loop.
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    SetEvent(m_stop);
    m_thread.join();
    closesocket(m_listener);
    CloseHandle(m_stop);
    WSACleanup();
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::Serve()
{
    // Poll so the stop event is seen while idle; silent connections stay open.
    std::vector<SOCKET> held;
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listener, &readable);
        // 50 ms, which bounds how long an idle loop takes to notice the stop event.
        timeval tick{0, 50 * 1000};
        if (select(0, &readable, nullptr, nullptr, &tick) != 1)
            continue;
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        if (m_response.empty()) {
            held.push_back(client);
            continue;
        }
        char request[4096];
        recv(client, request, sizeof request, 0);
        send(client, m_response.data(), static_cast<int>(m_response.size()), 0);
        shutdown(client, SD_SEND);
        closesocket(client);
    }
    for (SOCKET s : held)
        closesocket(s);
}
