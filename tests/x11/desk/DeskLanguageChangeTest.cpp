/*
 * Checks what a change of language does to two open desk windows: the calendar is destroyed, while
 * the calculator stays the same object.
 */
#include "app/desk/CalculatorWindow.h"
#include "app/desk/CalendarWindow.h"
#include "app/desk/DeskToolsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct DeskEnvironment {
    // The members below depend on those above them, so their order has to stay.
    QTemporaryDir bindingsDir;
    QProcessEnvironment variables = [this] {
        QProcessEnvironment v;
        v.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir.path());
        return v;
    }();
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    PlatformServices platform { variables };
    AppEnvironment environment { settings, variables, platform };

    // The language is global to the process and must not leak into other tests.
    ~DeskEnvironment() { L10n::setCurrent(ResolvedAppLanguage::english); }
    DeskToolsWiring& desk() { return environment.deskTools(); }
};

TEST(DeskLanguageChange, TheCalendarIsDroppedToComeBackInTheNewLanguageAndTheCalculatorKeepsItsTape)
{
    DeskEnvironment f;
    f.desk().showCalendar();
    f.desk().showCalculator();
    const CalculatorWindow* calculator = f.desk().calculatorWindow();

    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    f.environment.services().announceLanguageChange();
    // A window released with deleteLater() goes only when its deferred delete is delivered, and no
    // event loop runs here to do that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(f.desk().calendarWindow(), nullptr);
    EXPECT_EQ(f.desk().calculatorWindow(), calculator);
}

} // namespace
