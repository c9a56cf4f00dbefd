#pragma once

#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/clipboard/ClipboardPollTimer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace quorvel::testing {

// The clipboard as an application sees it, without X11: what is offered, a change count that
// rises on every change, and every write the history makes.
class FakePasteboard final : public ClipboardPasteboard {
public:
    // Another application copies: the offered types replace the current ones.
    void offer(std::map<QString, QByteArray> representations)
    {
        m_representations = std::move(representations);
        ++m_changeCount;
        if (m_notice)
            m_notice();
    }
    void offerText(const QString& text, std::map<QString, QByteArray> extra = {})
    {
        extra[QStringLiteral("text/plain")] = text.toUtf8();
        offer(std::move(extra));
    }

    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override
    {
        if (ownerGone)
            return std::nullopt;
        QStringList list;
        for (const auto& [type, bytes] : m_representations)
            list.append(type);
        return list;
    }
    QByteArray data(const QString& mimeType) const override
    {
        const auto found = m_representations.find(mimeType);
        return found == m_representations.end() ? QByteArray() : found->second;
    }
    std::optional<QString> text() const override
    {
        const auto found = m_representations.find(QStringLiteral("text/plain"));
        if (found == m_representations.end())
            return std::nullopt;
        return QString::fromUtf8(found->second);
    }
    QList<QUrl> urls() const override
    {
        QList<QUrl> list;
        for (const QByteArray& line : data(QStringLiteral("text/uri-list")).split('\n')) {
            if (!line.trimmed().isEmpty())
                list.append(QUrl::fromEncoded(line.trimmed()));
        }
        return list;
    }
    bool writeText(const QString& text) override
    {
        if (refuseWrites)
            return false;
        m_representations = { { QStringLiteral("text/plain"), text.toUtf8() } };
        wrote();
        return true;
    }
    bool writeData(const QList<std::pair<QString, QByteArray>>& representations) override
    {
        if (refuseWrites)
            return false;
        m_representations.clear();
        for (const auto& [type, bytes] : representations)
            m_representations[type] = bytes;
        wrote();
        return true;
    }
    void setChangeNotice(std::function<void()> notice) override { m_notice = std::move(notice); }

    bool ownerGone = false;
    bool refuseWrites = false;
    int writes = 0;

private:
    // As on X11, our own write changes the owner and raises the notice from inside the write.
    void wrote()
    {
        ++m_changeCount;
        ++writes;
        if (m_notice)
            m_notice();
    }

    std::map<QString, QByteArray> m_representations;
    qint64 m_changeCount = 1;
    std::function<void()> m_notice;
};

// A poll timer that ticks only when the test says so.
class FakePollTimer final : public ClipboardPollTimer {
public:
    struct State {
        bool active = false;
        int starts = 0;
        std::chrono::milliseconds interval { 0 };
        std::function<void()> tick;
    };
    explicit FakePollTimer(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        m_state->active = true;
        ++m_state->starts;
        m_state->interval = interval;
        m_state->tick = std::move(tick);
    }
    void stop() override { m_state->active = false; }
    bool isActive() const override { return m_state->active; }

private:
    std::shared_ptr<State> m_state;
};

// Runs the event loop until the condition holds; fails the test after five seconds.
template <typename Condition> bool waitUntil(Condition condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

inline QByteArray encodedImage(int width, int height, const char* format, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, format);
}

// A picture whose left half is `left` and right half `right`, in a 1-bit palette: Qt reads it
// back as a two-colour (Format_Mono) image.
inline QByteArray encodedTwoColourImage(int width, int height, const char* format, QColor left, QColor right)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({ left.rgb(), right.rgb() });
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? 0 : 1);
    }
    return encoded(image, format);
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The moment the tests' copies are made at.
inline const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

} // namespace quorvel::testing
