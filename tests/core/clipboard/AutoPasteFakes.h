#pragma once

#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteKeyPosting.h"
#include "core/clipboard/AutoPasteSequenceScheduler.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "core/clipboard/ClipboardEntry.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

// An entry whose content is its id.
inline quorvel::ClipboardEntry pasteEntry(
    const QString& id, quorvel::ClipboardItemKind kind = quorvel::ClipboardItemKind::text)
{
    quorvel::ClipboardEntry made;
    made.id = id;
    made.kind = kind;
    made.content = id;
    return made;
}

// A clock that only moves when a test advances it; due work runs in time order.
// The window a paste goes to in these tests.
inline constexpr quint32 target = 0x400001;

struct FakeScheduler {
    struct Work {
        double at;
        int order;
        std::function<void()> work;
    };
    double now = 0;
    int next = 0;
    std::vector<Work> pending;
    QList<double> delays;

    quorvel::AutoPasteSequenceScheduler scheduler()
    {
        return { [this](double delay, std::function<void()> work) {
            delays.append(delay);
            pending.push_back({ now + delay, next++, std::move(work) });
        } };
    }
    void advance(double seconds)
    {
        const double until = now + seconds;
        for (;;) {
            auto due = std::min_element(pending.begin(), pending.end(), [](const Work& a, const Work& b) {
                return a.at < b.at || (a.at == b.at && a.order < b.order);
            });
            if (due == pending.end() || due->at > until + 1e-9)
                break;
            now = due->at;
            std::function<void()> work = std::move(due->work);
            pending.erase(due);
            work();
        }
        now = until;
    }
};

// The window system: which window is active, whether activation requests are honoured and
// reported, held modifiers and clipboard fetches.
struct FakeWindows final : quorvel::AutoPasteTargetWindows {
    enum class Activation { reported, silent, ignored };
    quint32 active = 0;
    QSet<quint32> existing;
    Activation activation = Activation::reported;
    bool held = false;
    QList<quint32> requests;
    std::function<void(quint32)> activeObserver;
    std::function<void()> fetchObserver;

    quint32 activeWindow() const override { return active; }
    bool exists(quint32 window) const override { return existing.contains(window); }
    bool requestActivation(quint32 window) override
    {
        requests.append(window);
        if (activation == Activation::ignored)
            return true;
        active = window;
        // silent: active at once, as when the window manager acted before anything observed it.
        if (activation == Activation::reported && activeObserver)
            activeObserver(window);
        return true;
    }
    void observeActiveWindow(std::function<void(quint32)> observer) override
    {
        activeObserver = std::move(observer);
    }
    bool modifiersHeld() const override { return held; }
    void observeClipboardFetch(std::function<void()> observer) override
    {
        fetchObserver = std::move(observer);
    }

    void activateByUser(quint32 window)
    {
        active = window;
        if (activeObserver)
            activeObserver(window);
    }
    void fetch()
    {
        if (fetchObserver)
            fetchObserver();
    }
};

// Records, for every paste keystroke, the window that was active when it went out.
struct RecordingPoster final : quorvel::AutoPasteKeyPosting {
    const FakeWindows& windows;
    QList<quint32> pastedInto;
    explicit RecordingPoster(const FakeWindows& windows)
        : windows(windows)
    {
    }
    void postPasteKeystroke() override { pastedInto.append(windows.active); }
};

struct SwitchableTrust final : quorvel::AutoPasteAccessibilityTrustChecking {
    bool trusted = true;
    bool isAccessibilityTrusted() const override { return trusted; }
};
