#pragma once
// Test support shared by the core and command-line suites.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace tavik::test_support {

// Reads a FIFO to its end on a thread of its own. It holds the FIFO open for
// writing too until finish(), so that neither side waits for the other to
// open it, and the reader ends even if the writer never comes.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : keeper_(::open(path.c_str(), O_RDWR | O_NONBLOCK)), thread_([this, path] {
              std::ifstream in(path, std::ios::binary);
              received_.assign(std::istreambuf_iterator<char>(in), {});
          }) {}
    std::string finish() {
        if (keeper_ >= 0) ::close(keeper_);
        thread_.join();
        return received_;
    }

private:
    int keeper_;
    std::string received_;
    std::thread thread_;
};

}  // namespace tavik::test_support
