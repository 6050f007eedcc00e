// Servers on 127.0.0.1 with ports the system picks, for tests and benchmarks of
// the web check on every system: an HTTP server answering by path, and raw sockets
// for the sites that misbehave.
#ifndef KELD_TESTS_LOOPBACKSERVERS_H
#define KELD_TESTS_LOOPBACKSERVERS_H

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The few socket calls the servers make, alike on both systems.
namespace loopback {

#ifdef _WIN32
using SocketHandle = SOCKET;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
constexpr int kDontWait = 0;
constexpr int kShutSend = SD_SEND;
inline void CloseSocket(SocketHandle s) { closesocket(s); }
inline void StartSockets() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("no sockets");
}
// Programs the tests start must not inherit the servers' sockets.
inline SocketHandle Uninherited(SocketHandle s) {
  if (s != kNoSocket) SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  return s;
}
inline SocketHandle OpenSocket() { return Uninherited(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }
inline void SendWithoutBlocking(SocketHandle s) {
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
}
inline bool SendWouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }
inline SocketHandle AcceptSocket(SocketHandle listener) { return Uninherited(accept(listener, nullptr, nullptr)); }
inline bool WaitReadable(SocketHandle s, int ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval wait{ms / 1000, (ms % 1000) * 1000};
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}
inline bool WaitWritable(SocketHandle s, int ms) {
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(s, &writable);
  timeval wait{ms / 1000, (ms % 1000) * 1000};
  return select(0, nullptr, &writable, nullptr, &wait) > 0;
}
using AddressLength = int;
#else
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;
constexpr int kDontWait = MSG_DONTWAIT;
constexpr int kShutSend = SHUT_WR;
inline void CloseSocket(SocketHandle s) { close(s); }
inline void StartSockets() {}
inline SocketHandle OpenSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline void SendWithoutBlocking(SocketHandle) {}  // MSG_DONTWAIT per call
inline bool SendWouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }
inline SocketHandle AcceptSocket(SocketHandle listener) { return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
inline bool WaitReadable(SocketHandle s, int ms) {
  pollfd one{s, POLLIN, 0};
  return poll(&one, 1, ms) > 0;
}
inline bool WaitWritable(SocketHandle s, int ms) {
  pollfd one{s, POLLOUT, 0};
  return poll(&one, 1, ms) > 0;
}
using AddressLength = socklen_t;
#endif

// Sends all of data unless the peer goes away or stop is set: a client that keeps
// a large body's connection open must not hold up the server's end.
inline bool SendAll(SocketHandle s, const std::string& data, const std::atomic<bool>& stop) {
  SendWithoutBlocking(s);
  std::size_t sent = 0;
  while (sent < data.size()) {
    if (stop) return false;
    if (!WaitWritable(s, 20)) continue;
    const int chunk = static_cast<int>(std::min<std::size_t>(data.size() - sent, 1 << 16));
    const auto n = send(s, data.data() + sent, chunk, kSendFlags | kDontWait);
    if (n < 0 && SendWouldBlock()) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Waits, at most 10 s, for the peer to close its end. A client whose request was
// given up on may still be working on the connection; the program must not end
// under it.
inline void AwaitPeerClose(SocketHandle s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    if (!WaitReadable(s, 20)) continue;
    if (recv(s, buffer, sizeof buffer, 0) <= 0) return;
  }
}

}  // namespace loopback

// A TCP socket on 127.0.0.1; with listen the system completes connections that
// nobody ever answers, without it every connection is refused.
class LoopbackSocket {
public:
  explicit LoopbackSocket(bool listening) : m_listening(listening) {
    loopback::StartSockets();
    m_socket = loopback::OpenSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    loopback::AddressLength length = sizeof address;
    if (m_socket == loopback::kNoSocket || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listening && listen(m_socket, 16) != 0))
      throw std::runtime_error("no loopback socket");
    m_port = ntohs(address.sin_port);
  }
  ~LoopbackSocket() {
    // Connections nobody answered: their clients may still be waiting on them.
    while (m_listening && loopback::WaitReadable(m_socket, 0)) {
      const loopback::SocketHandle client = loopback::AcceptSocket(m_socket);
      if (client == loopback::kNoSocket) break;
      loopback::AwaitPeerClose(client);
      loopback::CloseSocket(client);
    }
    loopback::CloseSocket(m_socket);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  loopback::SocketHandle Handle() const { return m_socket; }
  int Port() const { return m_port; }
  std::string BaseURL(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
  }

private:
  bool m_listening;
  loopback::SocketHandle m_socket = loopback::kNoSocket;
  int m_port = 0;
};

// What the HTTP server was asked: the path (query cut off, %-escapes decoded) and the
// header lines as they came.
struct LoopbackRequest {
  std::string path;    // decoded, without the query
  std::string target;  // as the request line sent it
  std::vector<std::pair<std::string, std::string>> headers;

  // The value of the first header of that name (any case); empty when there is none.
  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (SameName(key, name)) return value;
    return {};
  }
  static bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  }
};

struct LoopbackReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The body goes on with 'x' for as long as the client reads, under a length of 1 TiB.
  bool endless = false;
};

// An HTTP/1.1 server: add handlers, then Start(). Every answer closes its
// connection; an unknown path gets 404.
class LoopbackHttpServer {
public:
  LoopbackHttpServer() : m_socket(true) {}
  ~LoopbackHttpServer() {
    m_stop = true;
    if (m_acceptor.joinable()) m_acceptor.join();
    for (Connection& c : m_connections) c.thread.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The socket listens from construction on; this starts answering.
  void Start() {
    m_acceptor = std::thread([this] { Accept(); });
  }
  int Port() const { return m_socket.Port(); }
  std::string BaseURL() const { return m_socket.BaseURL(); }

  // Answers path by calling answer, on the server's thread, for each request.
  void Handle(const std::string& path, std::function<LoopbackReply()> answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(answer);
  }
  // A handler that always gives status and body.
  void Serve(const std::string& path, int status, const std::string& body) {
    Handle(path, [status, body] { return LoopbackReply{status, body, {}}; });
  }
  // A body that begins with start and never ends.
  void ServeEndless(const std::string& path, const std::string& start) {
    Handle(path, [start] { return LoopbackReply{200, start, {}, true}; });
  }
  void Redirect(const std::string& path, int status, const std::string& location) {
    Handle(path, [status, location] { return LoopbackReply{status, "", {{"Location", location}}}; });
  }

  std::vector<LoopbackRequest> Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const LoopbackRequest& r : Requests()) paths.push_back(r.path);
    return paths;
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const LoopbackRequest& r : Requests()) targets.push_back(r.target);
    return targets;
  }
  std::vector<std::string> Agents() const {
    std::vector<std::string> agents;
    for (const LoopbackRequest& r : Requests()) agents.push_back(r.Header("User-Agent"));
    return agents;
  }

private:
  void Accept() {
    while (!m_stop) {
      if (!loopback::WaitReadable(m_socket.Handle(), 20)) continue;
      loopback::SocketHandle client = loopback::AcceptSocket(m_socket.Handle());
      if (client == loopback::kNoSocket) continue;
      // A benchmark makes thousands of requests: join the answers that are done.
      m_connections.remove_if([](Connection& c) {
        if (!*c.done) return false;
        c.thread.join();
        return true;
      });
      auto done = std::make_shared<std::atomic<bool>>(false);
      m_connections.push_back({std::thread([this, client, done] {
                                 Answer(client);
                                 loopback::AwaitPeerClose(client);
                                 loopback::CloseSocket(client);
                                 *done = true;
                               }),
                               done});
    }
  }

  void Answer(loopback::SocketHandle client) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (m_stop || head.size() > 64 * 1024) return;
      if (!loopback::WaitReadable(client, 20)) continue;
      const auto n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    LoopbackRequest request = Parse(head.substr(0, head.find("\r\n\r\n")));
    std::function<LoopbackReply()> answer;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(request);
      auto found = m_handlers.find(request.path);
      if (found != m_handlers.end()) answer = found->second;
    }
    const LoopbackReply reply = answer ? answer() : LoopbackReply{404, "Not Found", {}};
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                           "\r\nContent-Type: text/plain\r\nContent-Length: " +
                           (reply.endless ? std::string("1099511627776") : std::to_string(reply.body.size())) +
                           "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
    response += "\r\n";
    response += reply.body;
    if (!loopback::SendAll(client, response, m_stop)) return;
    if (reply.endless) {
      const std::string more(1 << 16, 'x');
      while (loopback::SendAll(client, more, m_stop)) {
      }
      return;
    }
    shutdown(client, loopback::kShutSend);
  }

  static LoopbackRequest Parse(const std::string& head) {
    LoopbackRequest request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t start = first.find(' ');
    const std::size_t stop = first.find(' ', start + 1);
    request.target = start == std::string::npos ? "" : first.substr(start + 1, stop - start - 1);
    const std::string target = request.target.substr(0, request.target.find('?'));
    for (std::size_t i = 0; i < target.size(); ++i) {
      if (target[i] == '%' && i + 2 < target.size() && std::isxdigit(static_cast<unsigned char>(target[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(target[i + 2]))) {
        request.path += static_cast<char>(std::stoi(target.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        request.path += target[i];
      }
    }
    while (lineEnd != std::string::npos) {
      const std::size_t next = head.find("\r\n", lineEnd + 2);
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        request.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
      }
      lineEnd = next;
    }
    return request;
  }

  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 300: return "Multiple Choices";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 303: return "See Other";
      case 307: return "Temporary Redirect";
      case 308: return "Permanent Redirect";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  LoopbackSocket m_socket;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  mutable std::mutex m_mutex;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Connection> m_connections;  // the acceptor's alone
  std::map<std::string, std::function<LoopbackReply()>> m_handlers;
  std::vector<LoopbackRequest> m_requests;
};

// Accepts connections and sends them a valid response's beginning, one byte a
// second, forever.
class DrippingServer {
public:
  DrippingServer() : m_socket(true) {
    m_thread = std::thread([this] { Run(); });
  }
  ~DrippingServer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    for (loopback::SocketHandle s : m_clients) {
      loopback::AwaitPeerClose(s);
      loopback::CloseSocket(s);
    }
  }
  std::string BaseURL() const { return m_socket.BaseURL(); }

private:
  void Run() {
    static const char kResponse[] = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n9.0.0.0\n";
    std::size_t sent = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      if (loopback::WaitReadable(m_socket.Handle(), 0)) {
        loopback::SocketHandle s = loopback::AcceptSocket(m_socket.Handle());
        if (s != loopback::kNoSocket) m_clients.push_back(s);
      }
      for (loopback::SocketHandle s : m_clients)
        if (sent < sizeof kResponse - 1) (void)!send(s, kResponse + sent, 1, loopback::kSendFlags);
      if (!m_clients.empty()) ++sent;
      m_wake.wait_for(lock, std::chrono::milliseconds(m_clients.empty() ? 20 : 1000), [this] { return m_stop; });
    }
  }

  LoopbackSocket m_socket;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::vector<loopback::SocketHandle> m_clients;
};

#endif
