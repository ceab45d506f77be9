#include "platform/x11_clipboard.h"

#include "picture/picture_limits.h"
#include "platform/copied_files.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <unordered_set>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace tilvane::platform {

namespace {

// The longest a paste or a copy waits for the clipboard's owner, all its requests together.
constexpr qint64 kLongestRead = 5000; // ms
// How often the window's own events are handled while the owner is waited for.
constexpr int kPumpInterval = 50; // ms
// A transfer past this is kept in a temporary file instead of in memory.
constexpr qint64 kMostBytesInMemory = qint64{64} << 20;
// A property is read in pieces of this many 32-bit units: 1 MiB a request.
constexpr std::uint32_t kPropertyPieceUnits = 1u << 18;
// Atom names are asked for this many at a time, between handlings of the window's events.
constexpr std::size_t kNamesABatch = 4096;
// The most bytes the list of formats may take: 262,144 of them, thousands of times what any
// program offers. A longer list is no answer, and costs no more than this to find out.
constexpr qint64 kMostFormatListBytes = qint64{1} << 20;

// The bytes of one transfer: in memory up to 64 MiB, past that in a temporary file mapped back
// for decoding, so a transfer as large as the largest picture file costs little memory.
class TransferSpool {
  public:
    bool Append(const char* data, qsizetype size) {
        if (!file_ && memory_.size() + size > kMostBytesInMemory) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open() || file_->write(memory_) != memory_.size()) {
                return false;
            }
            memory_.clear();
        }
        if (file_) {
            return file_->write(data, size) == size;
        }
        memory_.append(data, size);
        return true;
    }

    [[nodiscard]] qint64 Size() const { return file_ ? file_->size() : memory_.size(); }

    // The bytes, valid while the spool lives; a file's mapped rather than read.
    [[nodiscard]] QByteArray Bytes() {
        if (!file_) {
            return memory_;
        }
        uchar* mapped = file_->map(0, file_->size());
        return mapped == nullptr ? QByteArray()
                                 : QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                           static_cast<qsizetype>(file_->size()));
    }

  private:
    QByteArray memory_;
    std::unique_ptr<QTemporaryFile> file_;
};

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// One connection to the X server with a window of its own that receives the clipboard's data.
class SelectionReader {
  public:
    SelectionReader(xcb_connection_t* connection, std::function<void()> pump)
        : connection_(connection), pump_(std::move(pump)), deadline_(kLongestRead) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        sincePump_.start();
        clipboard_ = Intern("CLIPBOARD");
        targets_ = Intern("TARGETS");
        incr_ = Intern("INCR");
        property_ = Intern("TILVANE_CLIPBOARD");
    }
    ~SelectionReader() { xcb_disconnect(connection_); }
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // The owner's formats by name, in the order it offers them, each once; only the names of
    // MIME types (with a '/'), as Qt lists them. Empty when there is no answer.
    QStringList Formats() {
        TransferSpool spool;
        if (!Convert(targets_, spool, kMostFormatListBytes)) {
            return {};
        }
        const QByteArray bytes = spool.Bytes();
        std::vector<xcb_atom_t> atoms;
        std::unordered_set<xcb_atom_t> seen;
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
            xcb_atom_t atom = 0;
            std::copy_n(bytes.constData() + at, 4, reinterpret_cast<char*>(&atom));
            if (atom != XCB_ATOM_NONE && seen.insert(atom).second) {
                atoms.push_back(atom);
            }
        }
        return MimeNames(atoms);
    }

    // The bytes the owner gives for a format, or none.
    std::optional<QByteArray> Read(const QString& format, TransferSpool& spool) {
        const auto known = atoms_.find(format);
        const qint64 mostBytes = format == kUriListFormat || format == kGnomeCopiedFilesFormat
                                     ? kMostFileListBytes
                                     : picture::kLargestPictureBytes;
        if (known == atoms_.end() || !Convert(known->second, spool, mostBytes)) {
            return std::nullopt;
        }
        return spool.Bytes();
    }

  private:
    xcb_atom_t Intern(const char* name) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The names of the atoms, asked for in batches whose replies stream back together.
    QStringList MimeNames(const std::vector<xcb_atom_t>& atoms) {
        QStringList names;
        for (std::size_t first = 0; first < atoms.size(); first += kNamesABatch) {
            if (deadline_.hasExpired()) {
                return {};
            }
            const std::size_t end = std::min(atoms.size(), first + kNamesABatch);
            std::vector<xcb_get_atom_name_cookie_t> cookies;
            for (std::size_t i = first; i < end; ++i) {
                cookies.push_back(xcb_get_atom_name(connection_, atoms[i]));
            }
            for (std::size_t i = first; i < end; ++i) {
                const XcbReply<xcb_get_atom_name_reply_t> reply(
                    xcb_get_atom_name_reply(connection_, cookies[i - first], nullptr));
                if (!reply) {
                    continue;
                }
                const QString name = QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                                       xcb_get_atom_name_name_length(reply.get()));
                if (name.contains(QLatin1Char('/'))) {
                    names.append(name);
                    atoms_.emplace(name, atoms[i]);
                }
            }
            PumpWhenDue();
        }
        return names;
    }

    // Asks the owner for the clipboard in `target` and gathers the answer, in pieces (INCR) if
    // the owner sends it so; false past `mostBytes`.
    bool Convert(xcb_atom_t target, TransferSpool& spool, qint64 mostBytes) {
        xcb_convert_selection(connection_, window_, clipboard_, target, property_,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const auto answered = [this](const xcb_generic_event_t& event) {
            return (event.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor ==
                       window_;
        };
        const XcbReply<xcb_generic_event_t> notify = WaitFor(answered);
        if (!notify ||
            reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property ==
                XCB_ATOM_NONE) {
            return false;
        }
        xcb_atom_t type = XCB_ATOM_NONE;
        TransferSpool first;
        if (!TakeProperty(first, &type, mostBytes)) {
            return false;
        }
        if (type != incr_) {
            spool = std::move(first);
            return true;
        }
        return TakePieces(spool, mostBytes);
    }

    // The INCR transfer: each piece is a new value of the property, taken and deleted to ask for
    // the next, until an empty piece ends it.
    bool TakePieces(TransferSpool& spool, qint64 mostBytes) {
        const auto newPiece = [this](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return change.window == window_ && change.atom == property_ &&
                   change.state == XCB_PROPERTY_NEW_VALUE;
        };
        while (true) {
            if (!WaitFor(newPiece)) {
                return false;
            }
            const qint64 before = spool.Size();
            xcb_atom_t type = XCB_ATOM_NONE;
            if (!TakeProperty(spool, &type, mostBytes)) {
                return false;
            }
            if (spool.Size() == before) {
                return true;
            }
        }
    }

    // Reads the property's whole value into the spool and deletes it; false past `mostBytes` or
    // the deadline.
    bool TakeProperty(TransferSpool& spool, xcb_atom_t* type, qint64 mostBytes) {
        std::uint32_t offset = 0;
        while (true) {
            PumpWhenDue();
            if (deadline_.hasExpired()) {
                return false;
            }
            const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY,
                                 offset, kPropertyPieceUnits),
                nullptr));
            if (!reply) {
                return false;
            }
            *type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            if (spool.Size() + length > mostBytes ||
                !spool.Append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              length)) {
                return false;
            }
            offset += static_cast<std::uint32_t>(length) / 4;
            if (reply->bytes_after == 0) {
                break;
            }
        }
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
        return true;
    }

    // The first event that matches, handling the window's own events every 50 ms meanwhile;
    // none once the deadline passes or the connection breaks.
    template <typename Matches> XcbReply<xcb_generic_event_t> WaitFor(const Matches& matches) {
        while (!deadline_.hasExpired() && xcb_connection_has_error(connection_) == 0) {
            // An owner that answers at once keeps events coming; the window's turn comes all
            // the same.
            PumpWhenDue();
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                XcbReply<xcb_generic_event_t> held(event);
                if (matches(*event)) {
                    return held;
                }
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            const auto wait =
                static_cast<int>(std::clamp<qint64>(deadline_.remainingTime(), 0, kPumpInterval));
            poll(&descriptor, 1, wait);
        }
        return nullptr;
    }

    // Handles the window's own events once 50 ms have passed since it last did.
    void PumpWhenDue() {
        if (sincePump_.hasExpired(kPumpInterval)) {
            pump_();
            sincePump_.start();
        }
    }

    xcb_connection_t* connection_;
    std::function<void()> pump_;
    QDeadlineTimer deadline_;
    QElapsedTimer sincePump_;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    std::map<QString, xcb_atom_t> atoms_;
};

// The clipboard's content as Qt's clipboard classes take it: its formats asked for once, each
// format's bytes when asked for, and the transfers kept alive as long as the content.
class X11ClipboardData final : public QMimeData {
  public:
    explicit X11ClipboardData(std::unique_ptr<SelectionReader> reader)
        : reader_(std::move(reader)) {}

    QStringList formats() const override {
        if (!formats_) {
            formats_ = reader_->Formats();
        }
        return *formats_;
    }

    bool hasFormat(const QString& format) const override { return formats().contains(format); }

  protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        if (!formats().contains(format)) {
            return {};
        }
        spools_.push_back(std::make_unique<TransferSpool>());
        const std::optional<QByteArray> bytes = reader_->Read(format, *spools_.back());
        return bytes ? QVariant(*bytes) : QVariant();
    }

  private:
    std::unique_ptr<SelectionReader> reader_;
    mutable std::optional<QStringList> formats_;
    mutable std::vector<std::unique_ptr<TransferSpool>> spools_;
};

} // namespace

std::unique_ptr<QMimeData> BoundedX11Clipboard(std::function<void()> pump) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11ClipboardData>(
        std::make_unique<SelectionReader>(connection, std::move(pump)));
}

} // namespace tilvane::platform
