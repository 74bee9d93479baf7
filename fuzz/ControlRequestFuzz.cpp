// libFuzzer target: the head of a control API request as the listener reads
// it, before the HTTP server sees a byte. A crash, a sanitizer's report or a
// reading that breaks the parser's promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_control_requests
//   build/fuzz/fuzz/fuzz_control_requests fuzz/corpus/control-requests
#include "control/CallerCheck.h"
#include "control/RequestHead.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool promise)
{
    if (!promise) std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RequestHead head = RequestHead::parse(bytes);
    if (head.state == RequestHead::State::Complete) {
        // What is handed on lies within its bounds and within the bytes that came.
        check(head.headBytes <= RequestHead::MostHeadBytes);
        check(head.headers.size() <= RequestHead::MostHeaders);
        check(head.bodyBytes <= RequestHead::MostBodyBytes);
        check(head.headBytes + head.bodyBytes <= bytes.size());
        check(head.target.startsWith('/'));
        check(!head.path().contains('?'));
        // The Host and the Origin are read too: a name let in is this machine's.
        const CallerCheck callers;
        if (callers.hostAllowed(head.value("host"), QHostAddress::LocalHost)) {
            const QByteArray name = CallerCheck::hostName(head.value("host"));
            const QHostAddress address(QString::fromLatin1(name));
            check(name == "localhost" || address.isEqual(QHostAddress::LocalHost, QHostAddress::TolerantConversion));
        }
        check(!callers.originAllowed(head.value("origin")) || head.value("origin").isEmpty());
    }
    // More bytes never change a verdict once given: what passed is what the server reads.
    if (head.state != RequestHead::State::Incomplete) {
        const QByteArray more = bytes.toByteArray() + "\r\nX: y\r\n\r\n";
        const RequestHead again = RequestHead::parse(more);
        check(again.state == head.state);
        check(again.headBytes == head.headBytes && again.headers == head.headers);
    }
    return 0;
}
