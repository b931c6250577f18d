/*
 * Fetches another program's clipboard text over a separate X11 connection. A Session opens the
 * connection with a small unmapped window, asks the clipboard's owner to write the text into a
 * property of that window, and collects it either whole or, for an incremental (INCR) owner, piece
 * by piece. open() must succeed before read(). A refusal, timeout or lost connection at any step
 * gives nullopt, so a text cut short by one is not returned.
 */
#include "common/ui/x11clipboard.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qwerl {

namespace {

// How long the owner may take for each piece, as Qt's own clipboard waits.
constexpr int PieceTimeoutMs = 5000;
// Caps only the memory reserved ahead, at 1 GiB; the text itself may still grow past it.
constexpr std::uint32_t MostReserved = 1U << 30;

// xcb allocates replies and events with malloc, so they must go back through free(), not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class Session {
public:
    Session() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Session()
    {
        if (m_window != 0)
            xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool open()
    {
        // xcb_connect() never returns null; a failed connection shows only here, and must still be
        // disconnected.
        if (xcb_connection_has_error(m_connection) != 0)
            return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (screen == nullptr)
            return false;
        m_window = xcb_generate_id(m_connection);
        // SelectionNotify arrives without a mask, but the pieces of an incremental transfer are
        // announced by property changes, which must be asked for.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return true;
    }

    xcb_atom_t atom(const char* name) const
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0,
                                                  static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::optional<QByteArray> read()
    {
        const xcb_atom_t clipboard = atom("CLIPBOARD");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        const xcb_atom_t incr = atom("INCR");
        const xcb_atom_t property = atom("QWERL_CLIPBOARD");
        if (clipboard == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE || incr == XCB_ATOM_NONE
            || property == XCB_ATOM_NONE)
            return std::nullopt;
        xcb_convert_selection(m_connection, m_window, clipboard, utf8, property, XCB_CURRENT_TIME);
        // xcb only buffers the request; without the flush the wait could run out before the owner
        // ever heard of it.
        xcb_flush(m_connection);
        const Reply<xcb_generic_event_t> notified = waitFor([](const xcb_generic_event_t& event) {
            // The top bit marks an event sent by another client, as this one is: 159 & 0x7F gives
            // 31, XCB_SELECTION_NOTIFY.
            return (event.response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        });
        if (!notified
            || reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property
                   == XCB_ATOM_NONE)
            return std::nullopt;

        // Reading the answer deletes it, which asks an incremental owner for the next piece.
        Reply<xcb_get_property_reply_t> reply = take(property);
        if (!reply)
            return std::nullopt;
        QByteArray text;
        if (reply->type != incr) {
            append(text, reply.get());
            return finished(std::move(text));
        }
        if (xcb_get_property_value_length(reply.get()) >= 4) {
            std::uint32_t atLeast = 0;
            std::memcpy(&atLeast, xcb_get_property_value(reply.get()), sizeof atLeast);
            // The owner's word for the size, within reason.
            text.reserve(static_cast<qsizetype>(std::min<std::uint32_t>(atLeast, MostReserved)));
        }
        // An empty piece ends the transfer: pieces of 6, 4 and 0 bytes give a text of 10.
        for (;;) {
            const Reply<xcb_generic_event_t> piece =
                waitFor([this, property](const xcb_generic_event_t& event) {
                    if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                        return false;
                    const auto& change =
                        reinterpret_cast<const xcb_property_notify_event_t&>(event);
                    // Our own deletion of the property is reported too, with another state; taken
                    // for a piece, it would read as empty and end the text early.
                    return change.window == m_window && change.atom == property
                           && change.state == XCB_PROPERTY_NEW_VALUE;
                });
            if (!piece)
                return std::nullopt;
            reply = take(property);
            if (!reply)
                return std::nullopt;
            if (xcb_get_property_value_length(reply.get()) == 0)
                return finished(std::move(text));
            append(text, reply.get());
        }
    }

private:
    // Returns the first event that wanted accepts and discards those before it. That also drops
    // the property change announcing the INCR answer itself, which precedes the SelectionNotify
    // and would otherwise pass for the first piece. Each call has its own deadline, so a long
    // transfer may take longer in total.
    template <class Wanted>
    Reply<xcb_generic_event_t> waitFor(Wanted wanted)
    {
        const QDeadlineTimer deadline(PieceTimeoutMs);
        for (;;) {
            // The queue is emptied before poll(), which sees only the socket: events xcb read
            // while fetching a reply would go unnoticed there.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                Reply<xcb_generic_event_t> owned(event);
                if (wanted(*event))
                    return owned;
            }
            if (xcb_connection_has_error(m_connection) != 0 || deadline.hasExpired())
                return nullptr;
            // Waits only for what is left: an unwanted event after 2000 ms leaves 3000.
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(deadline.remainingTime()));
        }
    }

    Reply<xcb_get_property_reply_t> take(xcb_atom_t property)
    {
        // The length counts units of four bytes, so this asks for nearly 4 GiB, the whole property
        // at once. The server deletes it only when nothing is left unread.
        return Reply<xcb_get_property_reply_t>(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr));
    }

    static void append(QByteArray& text, xcb_get_property_reply_t* reply)
    {
        text.append(static_cast<const char*>(xcb_get_property_value(reply)),
                    xcb_get_property_value_length(reply));
    }

    // As Qt reads the target: a closing NUL byte is no part of the text.
    static QByteArray finished(QByteArray text)
    {
        // Only one NUL goes; a text ending in two keeps the first.
        if (text.endsWith('\0'))
            text.chop(1);
        return text;
    }

    xcb_connection_t* m_connection;
    // Stays 0 until open() makes the window, so the destructor knows whether there is one to
    // destroy.
    xcb_window_t m_window = 0;
};

} // namespace

std::optional<QByteArray> ReadX11Utf8Clipboard()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || clipboard->ownsClipboard())
        return std::nullopt;
    Session session;
    if (!session.open())
        return std::nullopt;
    return session.read();
}

} // namespace qwerl
