/*
 * Checks that a click on an expiry reminder is claimed at once but opens its item later.
 * handleResponse answers whether the click belongs to the router, and the callback runs once the
 * test lets the Qt event loop process what was posted.
 */
#include "core/expiry/ExpiryNotificationClickRouter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;

TEST(ExpiryNotificationClickRouter, OnlyADefaultClickOnAnExpiryReminderOpensItsItemLater)
{
    const struct {
        const char16_t* identifier;
        const char16_t* action;
        std::optional<QString> opened; // nothing: no callback
        bool routes;
    } cases[] = {
        { u"expiry-4F2A-9C1B-7", u"default", u"4F2A-9C1B"_qs, true },
        { u"expiry-catchup-4F2A", u"default", u"4F2A"_qs, true },
        { u"expiry-nodash", u"default", std::nullopt, true },
        { u"expiry-4F2A-7", u"dismiss", std::nullopt, false },
        { u"backup-4F2A-7", u"default", std::nullopt, false },
    };
    for (const auto& row : cases) {
        ExpiryNotificationClickRouter router;
        QList<std::optional<QString>> opened;
        router.setOnOpenExpiryItem([&](const std::optional<QString>& itemID) { opened.append(itemID); });
        EXPECT_EQ(router.handleResponse(QString::fromUtf16(row.identifier), QString::fromUtf16(row.action)),
            row.routes);
        EXPECT_TRUE(opened.isEmpty()) << "never inside the response";
        QCoreApplication::processEvents();
        // A claimed click calls back exactly once even if no item can be read from it:
        // "expiry-nodash" must leave one entry holding nullopt, not an empty list.
        if (row.routes)
            EXPECT_EQ(opened, QList<std::optional<QString>> { row.opened });
        else
            EXPECT_TRUE(opened.isEmpty());
    }
}

TEST(ExpiryNotificationClickRouter, NothingHappensWithoutACallbackOrOnceTheRouterIsGone)
{
    int calls = 0;
    {
        // The click is handled and its event processed with no callback set, which must do
        // nothing.
        ExpiryNotificationClickRouter unset;
        unset.handleResponse(u"expiry-a-1"_qs, u"default"_qs);
        QCoreApplication::processEvents();
    }
    auto router = std::make_unique<ExpiryNotificationClickRouter>();
    router->setOnOpenExpiryItem([&](const std::optional<QString>&) { ++calls; });
    router->handleResponse(u"expiry-a-1"_qs, u"default"_qs);
    // The router goes away between the click and the event loop, so the call still waiting must be
    // dropped with it.
    router.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
