#include "link/WinLircLink.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

constexpr char kAddress[] = "127.0.0.1";  // WinLIRC runs on this computer

std::string SocketErrorMessage(Network& network, int code, const char* api) {
    return "Windows socket error: " + network.errorText(code) + " (" + std::to_string(code) + "), on API '" + api +
           "'";
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Any number of leading zeros: the field takes nine digits, and "000008765" is port 8765.
PortText ParsePort(const std::string& text) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (!AllDigits(digits)) return {PortText::NotAnInteger};
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (negative || digits.empty() || digits.size() > 5) return {PortText::OutOfRange};
    const long value = std::stol(std::string(digits));
    if (value > 65535) return {PortText::OutOfRange};
    return {PortText::Port, static_cast<std::uint16_t>(value)};
}

std::string SocketErrorAdvice(int code) {
    struct Advice {
        int code;
        const char* words;
    };
    // The codes a connection to WinLIRC on this computer meets in practice.
    static const Advice kAdvice[] = {
        {10061, "WinLIRC не запущен или слушает другой порт"},
        {10060, "WinLIRC не ответил: он завис или порт закрыт брандмауэром"},
        {10065, "Адрес 127.0.0.1 недоступен: проверьте брандмауэр и сетевые настройки"},
        {10049, "Неверный адрес или порт: проверьте поле \"Порт\""},
        {10051, "Сеть недоступна: проверьте сетевые настройки Windows"},
        {10050, "Сеть Windows не работает: перезагрузите компьютер"},
        {10053, "Соединение разорвано на этом компьютере: брандмауэр или антивирус?"},
        {10054, "WinLIRC закрыл соединение: он завершён или перезапущен"},
        {10013, "Соединение запрещено брандмауэром или антивирусом"},
        {10055, "Не хватает ресурсов системы: закройте лишние программы"},
        {10024, "Слишком много открытых соединений: закройте лишние программы"},
        {10047, "В Windows нет протокола TCP/IP: проверьте сетевые настройки"},
    };
    for (const Advice& advice : kAdvice)
        if (advice.code == code) return advice.words;
    return {};
}

WinLircLink::WinLircLink(Network& network, LinkHandlers& handlers) : network_(network), handlers_(handlers) {}

WinLircLink::~WinLircLink() = default;  // the socket closes without any notification

void WinLircLink::setActive(bool active) {
    if (!active) {
        // A connected link is closed; an attempt under way is abandoned, so no link comes up
        // after the user switched it off.
        if (state_ != State::Closed) closeWithNotification();
        return;
    }
    if (state_ != State::Closed) return;  // connected, or an attempt is already under way

    std::unique_ptr<TcpSocket> socket = network_.createSocket(*this);
    if (!socket) throw KivraError("Can't create new socket");
    socket_ = std::move(socket);
    state_ = State::Connecting;
    TcpSocket* attempt = socket_.get();
    handlers_.ClientSocket1Lookup();
    handlers_.ClientSocket1Connecting();
    if (socket_.get() != attempt) return;  // a handler switched the link off meanwhile

    const int code = socket_->connect(kAddress, port_);
    if (code != 0) {
        closeWithNotification();
        throw KivraError(SocketErrorMessage(network_, code, "connect"));
    }
}

std::string WinLircLink::receiveText() {
    std::string text;
    if (state_ != State::Connected || !socket_) return text;
    const int code = socket_->receive(text);
    if (code != 0) {
        handlers_.ClientSocket1Error(SocketErrorKind::Receive, code);
        closeWithNotification();
        throw KivraError(SocketErrorMessage(network_, code, "recv"));
    }
    return text;
}

void WinLircLink::onSocketConnect(int errorCode) {
    if (state_ != State::Connecting) return;  // the outcome of an abandoned attempt
    if (errorCode != 0) {
        // Refused (nothing listens, or WinLIRC is full): the retry timer tries again.
        state_ = State::Closed;
        socket_.reset();
        handlers_.ClientSocket1Error(SocketErrorKind::Connect, errorCode);
        return;
    }
    state_ = State::Connected;
    handlers_.ClientSocket1Connect();
}

void WinLircLink::onSocketRead(int errorCode) {
    if (state_ != State::Connected) return;
    if (errorCode != 0) {
        // A dead link must not count as connected, or the retry would never bring it back.
        handlers_.ClientSocket1Error(SocketErrorKind::Receive, errorCode);
        if (state_ == State::Connected) closeWithNotification();
        return;
    }
    handlers_.ClientSocket1Read();
}

void WinLircLink::onSocketClose(int errorCode) {
    if (state_ == State::Closed) return;
    if (errorCode != 0) {
        // A reset rather than an orderly close.
        handlers_.ClientSocket1Error(SocketErrorKind::Disconnect, errorCode);
        if (state_ == State::Closed) return;
    }
    closeWithNotification();
}

void WinLircLink::closeWithNotification() {
    // Active is false when the handler runs; the socket closes after it. Taking the socket out
    // first keeps an attempt the handler might start from being closed here.
    std::unique_ptr<TcpSocket> closing = std::move(socket_);
    state_ = State::Closed;
    handlers_.ClientSocket1Disconnect();
    closing.reset();
}

}  // namespace kivra
