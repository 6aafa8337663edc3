#pragma once
// A client socket that sends the bytes a test writes, as a slow or hostile client would, and
// reads one answer back: for what the http library's own client would never send.
#include <chrono>
#include <string>
#include <string_view>

#include "tests/server/harness/ServerProcess.h"

namespace testing_server {

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from `source` (any 127.x.y.z address reaches it).
    explicit RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _fd >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // True when an answer (or the end of the connection) is waiting to be read.
    bool Readable() const;
    // One answer, waiting at most `wait`; status 0 when none came.
    HttpAnswer ReadAnswer(std::chrono::seconds wait = std::chrono::seconds(20));
    // True when the server closes the connection within `wait`.
    bool ClosedByServer(std::chrono::seconds wait = std::chrono::seconds(20));

private:
    int _fd = -1;
    std::string _pending;  // read past the last answer
};

// A POST of `body` to /api/v1/`command` with a Content-Length, as one string.
std::string PostRequest(std::string_view command, std::string_view body, std::string_view token = "");

}  // namespace testing_server
