// Servers on 127.0.0.1 with ports the system picks, for tests and benchmarks of
// the web check: a real HTTP server, and raw sockets for the sites that misbehave.
#ifndef KELD_TESTS_LOOPBACKSERVERS_H
#define KELD_TESTS_LOOPBACKSERVERS_H

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// An HTTP server: add handlers through Server(), then Start(). Records the path
// and agent of every request before it is answered.
class LoopbackHttpServer {
public:
  LoopbackHttpServer() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("no loopback port");
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_paths.push_back(request.path);
      m_agents.push_back(request.get_header_value("User-Agent"));
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~LoopbackHttpServer() {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& Server() { return m_server; }
  // The socket listens from construction on; this starts answering.
  void Start() {
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost, and the join would hang.
    while (!m_server.is_running()) std::this_thread::yield();
  }
  int Port() const { return m_port; }
  std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }

  // A handler that always gives status and body.
  void Serve(const std::string& path, int status, const std::string& body) {
    m_server.Get(path, [status, body](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "text/plain");
    });
  }
  void Redirect(const std::string& path, int status, const std::string& location) {
    m_server.Get(path, [status, location](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_header("Location", location);
    });
  }

  std::vector<std::string> Paths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
  }
  std::vector<std::string> Agents() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_agents;
  }

private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_paths;
  std::vector<std::string> m_agents;
};

// A TCP socket on 127.0.0.1; with listen the kernel completes connections that
// nobody ever answers, without it every connection is refused.
class LoopbackSocket {
public:
  explicit LoopbackSocket(bool listening) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listening && listen(m_fd, 16) != 0))
      throw std::runtime_error("no loopback socket");
    m_port = ntohs(address.sin_port);
  }
  ~LoopbackSocket() { close(m_fd); }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int Fd() const { return m_fd; }
  int Port() const { return m_port; }
  std::string BaseURL(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
  }

private:
  int m_fd = -1;
  int m_port = 0;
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
    for (int fd : m_clients) close(fd);
  }
  std::string BaseURL() const { return m_socket.BaseURL(); }

private:
  void Run() {
    static const char kResponse[] = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n9.0.0.0\n";
    std::size_t sent = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      pollfd listener{m_socket.Fd(), POLLIN, 0};
      if (poll(&listener, 1, 0) > 0) {
        int fd = accept4(m_socket.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_clients.push_back(fd);
      }
      for (int fd : m_clients)
        if (sent < sizeof kResponse - 1) (void)!send(fd, kResponse + sent, 1, MSG_NOSIGNAL);
      if (!m_clients.empty()) ++sent;
      m_wake.wait_for(lock, std::chrono::milliseconds(m_clients.empty() ? 20 : 1000), [this] { return m_stop; });
    }
  }

  LoopbackSocket m_socket;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::vector<int> m_clients;
};

#endif
