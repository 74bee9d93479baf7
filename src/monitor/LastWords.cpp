/*
 * Makes the words of one "no-output" alert ready while the program runs well, so that a fatal
 * signal or an unexpected exit has little but the time and the reason to fill in. arm() builds
 * them in the idle one of two slots and then makes it the active one; disarm() silences both.
 * install() hooks the signals, Qt's messages and the exit, which all lead to say(). That runs
 * once: it writes the logs, starts the command, posts to the webhook and last leaves a note in the
 * state folder with the outcome of the post.
 */
#include "LastWords.h"

#include "AlertDayFile.h"
#include "StandingAlerts.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Everything the dying program says, made while all is well.
struct Prepared {
    bool armed = false;
    std::string jsonHead, jsonMid, jsonTail, noteTail; // head + time + mid + reason + tail
    std::string lineMid, lineTail; // time + mid + reason + tail
    std::string logPath, dayPrefix, notePath;
    // Taken in advance, since looking up the time zone is no work for a signal handler.
    int offsetSeconds = 0;
    bool posts = false;
    sockaddr_storage address {};
    socklen_t addressLength = 0;
    std::string requestHead; // up to the length of the body
    std::string program;
    std::vector<std::string> arguments;
    // These point into the strings of `arguments`, with a null at the end for execve. A copy of a
    // filled Prepared would still point into the old one.
    std::vector<char*> argv;
};

// say() reads the slot that `active` names while arm() fills the other, so a crash in the middle
// of prepare() still finds whole words.
Prepared preparedWords[2];
std::atomic<int> active { 0 };
// Never reset: the first say() wins, and a crash inside say() or the exit after it adds nothing.
std::atomic<bool> said { false };
std::atomic<const char*> reasonAtExit { nullptr };
LastWords::Words lastArmed;
// A null address here means that the lookup is under way or has failed; either way it is not
// started again.
QHash<QString, QHostAddress> resolved;

// What the file system says of a name, asked once a name: the words are
// made again at every entry, and a slow drive must not hold the UI thread each time.
QString cachedLookup(QHash<QString, QString>& cache, const QString& name, const std::function<QString()>& look)
{
    const auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    // An empty answer is kept like any other, until the cache is cleared for growing past 16
    // names.
    if (cache.size() > 16) cache.clear();
    return *cache.insert(name, look());
}
QHash<QString, QString> localFolders, programs;

QByteArray quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // The compact array is ["text"]; without its first and last byte the quoted, escaped string is
    // left.
    return array.mid(1, array.size() - 2);
}

std::string bytes(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }

// A bounded text built in place, with no allocation.
struct Text {
    char* data;
    size_t capacity;
    size_t size = 0;
    void add(const char* text, size_t length)
    {
        // What does not fit is cut off silently, so `size` never passes `capacity`.
        length = std::min(length, capacity - size);
        std::memcpy(data + size, text, length);
        size += length;
    }
    void add(const std::string& text) { add(text.data(), text.size()); }
    void add(const char* text) { add(text, std::strlen(text)); }
    void addNumber(unsigned long value)
    {
        char digits[24];
        int n = 0;
        // The digits come lowest first and are added from the back: 120 is stored as 0, 2, 1. The
        // do loop gives 0 its one digit.
        do digits[n++] = char('0' + value % 10);
        while ((value /= 10) != 0);
        while (n > 0) add(&digits[--n], 1);
    }
};

void twoDigits(char* at, int value)
{
    at[0] = char('0' + value / 10 % 10);
    at[1] = char('0' + value % 10);
}

// "YYYY-MM-DDTHH:MM:SS+HH:MM" of the local time `offset` seconds from UTC.
constexpr size_t TimeLength = 25;
// Writes exactly 25 characters and no terminating zero. It is arithmetic alone, because
// localtime_r and strftime may not be called in a signal handler.
void formatTime(char out[TimeLength], long long utc, int offset)
{
    const long long local = utc + offset;
    long long days = local / 86400;
    long long secs = local % 86400;
    // Division rounds toward zero, so a time before 1970 leaves a negative rest: -1 gives day 0
    // and second -1, put right to day -1 and second 86399.
    if (secs < 0) secs += 86400, --days;
    // Days to the civil date (the proleptic Gregorian calendar).
    days += 719468;
    // Years are counted from 1 March here, so that a leap day comes last. For UTC 0 at offset 0,
    // `days` is 719468, which gives era 4, dayOfEra 135080, yearOfEra 369 and dayOfYear 306.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months from March, with March as 0. Day 306 gives mp 10, so day 1 and month 1; January and
    // February belong to the next civil year, hence 369 + 1600 + 1 = 1970.
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2));
    twoDigits(out, year / 100);
    twoDigits(out + 2, year % 100);
    out[4] = '-';
    twoDigits(out + 5, month);
    out[7] = '-';
    twoDigits(out + 8, day);
    out[10] = 'T';
    twoDigits(out + 11, int(secs / 3600));
    out[13] = ':';
    twoDigits(out + 14, int(secs / 60 % 60));
    out[16] = ':';
    twoDigits(out + 17, int(secs % 60));
    // The sign is written apart from the digits: -12600 becomes "-03:30".
    const int east = offset < 0 ? -offset : offset;
    out[19] = offset < 0 ? '-' : '+';
    twoDigits(out + 20, east / 3600);
    out[22] = ':';
    twoDigits(out + 23, east / 60 % 60);
}

long long monotonicMs()
{
    timespec t {};
    // The monotonic clock, so that setting the system time cannot stretch or cut the deadline.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A signal may interrupt a write and a write may take just a part; both go on from where
        // they stand. Any other failure gives up without a word.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= size_t(written);
    }
}

void appendTo(const std::string& path, const Text& text)
{
    if (path.empty()) return;
    // The mode counts only when the file is created; an existing one keeps its own.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeAll(fd, text.data, text.size);
    ::close(fd);
}

bool waitFor(int fd, short events, long long deadlineMs)
{
    for (;;) {
        // Worked out afresh in each round, so interruptions do not add time. An error or hang-up
        // on the socket also counts as ready, so the caller must check what it got.
        const long long left = deadlineMs - monotonicMs();
        if (left <= 0) return false;
        pollfd p { fd, events, 0 };
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

void startCommand(const Prepared& p, const Text& json)
{
    if (p.program.empty()) return;
    int pipeEnds[2];
    // Both ends close at execve while the dup2 copies stay open. Otherwise the command would hold
    // the writing end of its own input and never see it end.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    // _Fork may be called in a signal handler, as it runs no pthread_atfork handlers. The child is
    // not waited for.
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::dup2(pipeEnds[0], 0);
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::execve(p.program.c_str(), const_cast<char* const*>(p.argv.data()), environ);
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    if (child > 0) {
        writeAll(pipeEnds[1], json.data, json.size);
        writeAll(pipeEnds[1], "\n", 1);
    }
    ::close(pipeEnds[1]);
}

// True once the receiver answered 2xx.
bool post(const Prepared& p, const Text& json, long long deadlineMs)
{
    if (!p.posts) return false;
    // Non-blocking, so that connecting, sending and reading all wait in waitFor() against the one
    // deadline.
    const int fd = ::socket(p.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Static, because the handler may run on the small alternate stack.
    static char request[32768];
    Text r { request, sizeof request };
    r.add(p.requestHead);
    // The prepared head ends in "Content-Length: ", so the number completes that line.
    r.addNumber(json.size);
    r.add("\r\n\r\n");
    r.add(json.data, json.size);
    int error = 0;
    socklen_t length = sizeof error;
    bool taken = false;
    const bool connecting = ::connect(fd, reinterpret_cast<const sockaddr*>(&p.address), p.addressLength) == 0
        || errno == EINPROGRESS;
    // The socket turns writable when connecting fails as well; SO_ERROR tells which it was.
    if (connecting && waitFor(fd, POLLOUT, deadlineMs) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
        && error == 0) {
        size_t sent = 0;
        while (sent < r.size && waitFor(fd, POLLOUT, deadlineMs)) {
            // MSG_NOSIGNAL turns a connection closed by the receiver into an error instead of a
            // SIGPIPE that ends the program.
            const ssize_t n = ::send(fd, r.data + sent, r.size - sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;
            sent += size_t(n);
        }
        // The receiver's answer, or the time up: then the program may go.
        char answer[16];
        if (sent == r.size && waitFor(fd, POLLIN, deadlineMs)) {
            const ssize_t n = ::read(fd, answer, sizeof answer);
            // In "HTTP/1.1 204" the status begins at index 9, so ten bytes are enough to know its
            // class.
            taken = n >= 10 && std::memcmp(answer, "HTTP/1.", 7) == 0 && answer[9] == '2';
        }
    }
    ::close(fd);
    return taken;
}

void onFatalSignal(int signal)
{
    const char* reason = "fatal signal";
    switch (signal) {
    case SIGSEGV: reason = "program crashed (SIGSEGV)"; break;
    case SIGBUS: reason = "program crashed (SIGBUS)"; break;
    case SIGFPE: reason = "program crashed (SIGFPE)"; break;
    case SIGILL: reason = "program crashed (SIGILL)"; break;
    case SIGABRT: reason = "program aborted"; break;
    default: break;
    }
    const int saved = errno;
    LastWords::say(reason);
    errno = saved;
    // The handler is reset: the signal again ends the program as it would have.
    ::raise(signal);
}

QtMessageHandler previousHandler = nullptr;

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt's xcb plugin says this, then calls exit(1).
    if (message.startsWith(QLatin1String("The X11 connection broke"))) reasonAtExit = "X connection lost";
    if (previousHandler) previousHandler(type, context, message);
}

// Runs at every exit through exit(), so an intended end must call disarm() first or it is told as
// unexpected.
void atExit() { LastWords::say(reasonAtExit.load() ? reasonAtExit.load() : "program ended unexpectedly"); }

void prepare(Prepared& p, const LastWords::Words& w, const QHostAddress& host)
{
    p = Prepared();
    // A new id with each preparation; the JSON, the day file's line and the Idempotency-Key all
    // carry the same one.
    const QString id = Alert::newId();
    const QByteArray common = "{\"alert\":\"no-output\",\"state\":\"start\",\"id\":\"" + id.toLatin1()
        + "\",\"severity\":\"critical\",\"entry\":" + quoted(w.entry) + ",\"file\":" + quoted(w.file) + ",\"since\":\"";
    p.jsonHead = bytes(common);
    p.jsonMid = "\",\"reason\":\"";
    p.jsonTail = bytes("\",\"channel\":" + quoted(w.channel));
    p.noteTail = bytes(",\"dataFolder\":" + quoted(w.dataFolder) + "}\n");
    // Line breaks in the entry and the file become spaces, so the alert stays on one line.
    p.lineMid = bytes(Vb::toCp1252(QStringLiteral(" no-output starts on %1 (%2) id=%3 severity=critical reason=\"")
            .arg(QString(w.entry).replace(u'\n', u' '), QString(w.file).replace(u'\n', u' '), id)));
    p.lineTail = "\"\r\n";
    p.logPath = bytes(QFile::encodeName(w.logFile));
    if (!w.dataFolder.isEmpty())
        p.dayPrefix = bytes(QFile::encodeName(
            cachedLookup(localFolders, w.dataFolder, [&] { return WinPath::toLocal(w.dataFolder); }) + "/alerts-"));
    if (!w.stateFolder.isEmpty())
        p.notePath = bytes(QFile::encodeName(w.stateFolder + QStringLiteral("/alerts-last-words.log")));
    p.offsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    const QUrl url(w.webhook.trimmed());
    // Plain http alone is posted from here, as a bare socket speaks no TLS. For https, or a host
    // not resolved yet, `posts` stays false.
    if (url.isValid() && url.scheme() == u"http" && !host.isNull()) {
        const quint16 port = quint16(url.port(80));
        if (host.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* in = reinterpret_cast<sockaddr_in*>(&p.address);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            // toIPv4Address() gives host byte order, so it is turned round here; the IPv6 bytes
            // below are in network order already.
            in->sin_addr.s_addr = htonl(host.toIPv4Address());
            p.addressLength = sizeof(sockaddr_in);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&p.address);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(port);
            const Q_IPV6ADDR a = host.toIPv6Address();
            std::memcpy(&in6->sin6_addr, &a, sizeof a);
            p.addressLength = sizeof(sockaddr_in6);
        }
        // A request needs a path: an address with nothing after the port is posted to "/".
        const QByteArray path = url.path(QUrl::FullyEncoded).isEmpty() ? "/" : url.path(QUrl::FullyEncoded).toLatin1();
        const QByteArray query = url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toLatin1() : QByteArray();
        p.requestHead = bytes("POST " + path + query + " HTTP/1.1\r\nHost: " + url.host(QUrl::FullyEncoded).toLatin1()
            + ':' + QByteArray::number(port) + "\r\nContent-Type: application/json\r\nIdempotency-Key: "
            + id.toLatin1() + "\r\nConnection: close\r\nContent-Length: ");
        p.posts = true;
    }

    QStringList arguments = QProcess::splitCommand(w.command);
    if (!arguments.isEmpty()) {
        // Searched for now, because execve does not look through PATH.
        const QString program = QFileInfo(arguments[0]).isAbsolute()
            ? arguments[0]
            : cachedLookup(programs, arguments[0], [&] { return QStandardPaths::findExecutable(arguments[0]); });
        if (!program.isEmpty()) {
            p.program = bytes(QFile::encodeName(program));
            for (const QString& argument : arguments)
                p.arguments.push_back(bytes(argument.toLocal8Bit()));
            // A loop of its own, after the last push_back: a growing vector moves its strings, and
            // pointers taken earlier could dangle.
            for (std::string& argument : p.arguments)
                p.argv.push_back(argument.data());
            p.argv.push_back(nullptr);
        }
    }
    // Set last, since say() takes an armed slot as complete.
    p.armed = true;
}

}

void LastWords::install()
{
    // A stack overflow leaves no room for the handler on the normal stack. The alternate one holds
    // for the thread that calls install().
    static char alternateStack[65536];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        sigaction(signal, &action, nullptr);
    // Install once: a second call would get watchMessages back as the previous handler, and it
    // would then call itself without end.
    previousHandler = qInstallMessageHandler(watchMessages);
    std::atexit(atExit);
}

// Calls must not overlap, as the caches, lastArmed and the choice of slot have no lock.
void LastWords::arm(const Words& words)
{
    lastArmed = words;
    const QUrl url(words.webhook.trimmed());
    const QString host = url.host();
    QHostAddress address;
    if (url.scheme() == u"http" && !host.isEmpty()) {
        if (host == u"localhost") address = QHostAddress(QHostAddress::LocalHost);
        else if (!address.setAddress(host)) {
            address = resolved.value(host);
            // A name is looked up once, apart from the UI thread; the words are made again with it.
            if (address.isNull() && !resolved.contains(host)) {
                // Marks the name as asked before the answer comes, so further calls to arm() start
                // no second lookup. Until then the words are prepared without a post.
                resolved.insert(host, {});
                QHostInfo::lookupHost(host, qApp, [host](const QHostInfo& info) {
                    if (!info.addresses().isEmpty()) resolved.insert(host, info.addresses().constFirst());
                    // Skipped after disarm(), so a late answer does not arm the words again.
                    if (preparedWords[active].armed) arm(lastArmed);
                });
            }
        }
    }
    // With slot 0 active, slot 1 is filled and then made active; say() sees the old words or the
    // new ones, not a mixture.
    const int next = 1 - active.load();
    prepare(preparedWords[next], words, address);
    active.store(next);
}

void LastWords::disarm()
{
    preparedWords[0].armed = preparedWords[1].armed = false;
}

void LastWords::say(const char* reason)
{
    // The flag is set even when nothing is armed, so such a call also uses up the one chance.
    if (said.exchange(true)) return;
    const Prepared& p = preparedWords[active.load()];
    if (!p.armed) return;
    // Limits the post alone; the file writes and the command are not timed.
    const long long deadline = monotonicMs() + WithinMs;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    char time[TimeLength];
    formatTime(time, now.tv_sec, p.offsetSeconds);

    // Static, as these come to 69632 bytes, more than the whole alternate stack of 65536.
    static char jsonBuffer[16384], noteBuffer[16384], lineBuffer[16384], logBuffer[16384], pathBuffer[4096];
    Text json { jsonBuffer, sizeof jsonBuffer };
    json.add(p.jsonHead);
    json.add(time, TimeLength);
    json.add(p.jsonMid);
    // The reason goes in unescaped, here and in the line, so it must hold no quote, backslash or
    // control character.
    json.add(reason);
    json.add(p.jsonTail);
    Text note { noteBuffer, sizeof noteBuffer };
    note.add(json.data, json.size);
    json.add("}");
    Text line { lineBuffer, sizeof lineBuffer };
    line.add(time, TimeLength);
    line.add(p.lineMid);
    line.add(reason);
    line.add(p.lineTail);

    Text log { logBuffer, sizeof logBuffer };
    log.add(time, TimeLength);
    log.add(" warning pellior.monitor: alert:");
    // The line without its 25 characters of time, already added, and without the closing "\r\n".
    log.add(line.data + TimeLength, line.size - TimeLength - 2);
    log.add("\n");
    writeAll(2, log.data, log.size);
    appendTo(p.logPath, log);
    if (!p.dayPrefix.empty()) {
        // One byte is held back for the terminating zero set below.
        Text path { pathBuffer, sizeof pathBuffer - 1 };
        path.add(p.dayPrefix);
        // The first ten characters are the date, so a time of 2024-05-07T10:00:00+02:00 goes to
        // alerts-2024-05-07.log.
        path.add(time, 10);
        path.add(".log");
        pathBuffer[path.size] = 0;
        appendTo(pathBuffer, line);
    }
    // Started before the post, which may use up all the time that is left.
    startCommand(p, json);
    // For the next run, which ends the alert, and says its start where the webhook did not take it.
    note.add(post(p, json, deadline) ? ",\"posted\":true" : ",\"posted\":false");
    note.add(p.noteTail);
    appendTo(p.notePath, note);
}
