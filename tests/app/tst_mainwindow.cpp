// The main window built in the test's own process against the base emulator: the
// pure start-up helpers, the start values it hands out, and the wiring of its table.
#include "directcontrolthread.h"
#include "effectprofilefolder.h"
#include "gameconfigwidget.h"
#include "hardwaretrimsetupwidget.h"
#include "mainwindow.h"
#include "releaseinformation.h"
#include "releaseserverrows.h"
#include "statuswidget.h"
#include "threeaxiseffectswidget.h"
#include "widgettest.h"
#include "windowplacement.h"
#include "workerfixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Index of the rudder's axis in the effects settings, handed to airspeedSpringSettings so that
// only the rudder gets an airspeed spring.
constexpr int rudderAxis = 2;

// What the window wires together; a row of the connection table undoes its connection.
struct Wiring {
    // Filled from findChild lookups and the window's accessors. A name that matches no child
    // leaves a null field, and then the row's disconnect cannot succeed.
    StatusWidget* status;
    ThreeAxisEffectsWidget* effectsPage;
    HardwareTrimSetupWidget* trimPage;
    GameConfigWidget* gamePage;
    AppConfig* config;
    DirectControlThread* worker;
    QTimer* startTimer;
};
using Disconnect = std::function<bool(const Wiring&)>;

} // namespace

// Registers the std::function type with the meta-type system, which addColumn<Disconnect> and
// QFETCH need to carry a lambda per row.
Q_DECLARE_METATYPE(Disconnect)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOpensWholeAndFitsBesideTaskBar();
    void releaseInformationUrl_data();
    void releaseInformationUrl();
    void startingSourceReachesPanelAndWorkerOnly_data();
    void startingSourceReachesPanelAndWorkerOnly();
    void everyConnectionOfTheTableIsMadeOnce_data();
    void everyConnectionOfTheTableIsMadeOnce();
    void wheelScrollsPageAndSetsNothingUnpicked_data();
    void wheelScrollsPageAndSetsNothingUnpicked();
};

void TestMainWindow::initTestCase()
{
    // Runs once before all test functions. Emptying the release-server variable keeps the window
    // from asking a server.
    qputenv("TORQUIX_RELEASE_SERVER_URL", ""); // no request from these tests
    // Clears any bases from earlier runs, so the rudder added next is the only base every test
    // sees. That base is what lastDirectControl reads and what makes rudder_state read
    // "Connected".
    BaseEmulator::reset();
    BaseEmulator::setReadTimeoutWait(0);
    BaseEmulator::addBase(PRODUCT_ID_RUDDER);
}

// Where the screen has room the window opens with every page and the status panel whole.
// A 1366x768 screen less a 40-pixel task bar leaves 1366x728, and a title bar up to 38:
// there they scroll, even with 300-character folders, which are elided where painted only.
void TestMainWindow::windowOpensWholeAndFitsBesideTaskBar()
{
    // "C:/" plus 297 characters gives a 300-character folder.
    const QString folder = "C:/" + QString(297, 'f');
    WidgetTest::ScopedWorkingDirectory directory;
    QVERIFY(directory.isValid());
    // Written before the window exists because the window reads config.ini while it is
    // constructed. The temporary QSettings writes its value when it is destroyed at the end of
    // each statement.
    for (const char* group : {"DCS", "IL2", "CONDOR2"})
        QSettings(directory.filePath("config.ini"), QSettings::IniFormat).setValue(group + QStringLiteral("/path"), folder);
    MainWindow window;
    const QLabel* label = window.findChild<QLabel*>("il2_path_label");
    // The label keeps the full text in both text and tooltip. Any eliding happens only when it is
    // painted.
    QVERIFY(label->text() == folder && label->toolTip() == folder);
    // Shown at its own preferred size, where every page and the status panel must fit whole.
    QVERIFY(WidgetTest::showExposed(&window, window.size()));
    const QStringList pages = {"effects", "hardware_trim", "game_config"};
    // Each tab is checked together with the status area beside it. A scroll bar maximum of 0 means
    // that area has nothing to scroll.
    for (int tab = 0; tab < pages.size(); ++tab) {
        window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
        WidgetTest::settle();
        for (const QString& name : {pages[tab], QStringLiteral("status")}) {
            const auto* area = window.findChild<QScrollArea*>(name + "_scroll_area");
            QVERIFY2(area->horizontalScrollBar()->maximum() == 0 && area->verticalScrollBar()->maximum() == 0, qPrintable(name));
        }
    }
    // 1366x690 is the 728 pixels left by the task bar less a 38-pixel title bar.
    QVERIFY(WidgetTest::showExposed(&window, QSize(1366, 690)));
    QCOMPARE(window.size(), QSize(1366, 690));
    QVERIFY(!WidgetTest::saveScreenshot(&window, "fits-1366x690").isEmpty());
    // An empty joined list means every control can still be reached by scrolling.
    QCOMPARE(WidgetTest::unreachableControls(&window).join(","), QString());
}

void TestMainWindow::releaseInformationUrl_data()
{
    // Shared rows supply the "server" input and the expected "url" column.
    addReleaseServerRows();
}

void TestMainWindow::releaseInformationUrl()
{
    QFETCH(QString, server);
    // The leading :: calls the free function rather than this test slot of the same name. QTEST
    // compares the result with the row's "url" column.
    QTEST(::releaseInformationUrl(server).toString(), "url");
}

void TestMainWindow::startingSourceReachesPanelAndWorkerOnly_data()
{
    // A null array stands for no config.ini at all, as opposed to an empty file.
    QTest::addColumn<QByteArray>("configIni");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<bool>("workerTakesManualRecords");
    // Without "config.ini" the source is 10, which names none: no choice shown, and the
    // worker takes neither the test panel's records nor a simulator's.
    QTest::newRow("first start without config.ini") << QByteArray() << -1 << false;
    // default_telemetry=0 selects combo index 0, the test panel, whose records the worker then
    // follows.
    QTest::newRow("test panel stored") << QByteArray("[CORE]\ndefault_telemetry=0\n") << 0 << true;
}

void TestMainWindow::startingSourceReachesPanelAndWorkerOnly()
{
    QFETCH(QByteArray, configIni);
    QFETCH(int, comboIndex);
    QFETCH(bool, workerTakesManualRecords);
    WidgetTest::ScopedWorkingDirectory folder;
    QVERIFY(folder.isValid());
    QFile ini(folder.filePath("config.ini"));
    // Only the second row writes a file. The first row's default QByteArray is null.
    if (!configIni.isNull())
        QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write(configIni) == configIni.size());
    // Closed before the window is built so the file is not held open while the window reads it,
    // and can be reopened for the check at the end.
    ini.close();
    // Forgets earlier reports, so lastDirectControl sees only what this window's worker writes.
    BaseEmulator::clearWrittenReports();

    {
        // Scoped so the window is destroyed before the file is checked. Anything written back at
        // shutdown would then be on disk.
        MainWindow window;
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        QCOMPARE(window.windowTitle(), QString("Torquix Commander (RC.24.1.2)"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Effects"));
        auto* status = window.findChild<StatusWidget*>("status_widget");
        QCOMPARE(status->findChild<QComboBox*>("telemetry_data_source_combo")->currentIndex(), comboIndex);
        QVERIFY(WidgetTest::showExposed(&window, QSize(909, 539)));
        WidgetTest::saveScreenshot(&window, QTest::currentDataTag());

        // Emitted as the effects page would emit it; the table carries it to the worker's
        // changeSettingsModerately.
        emit window.findChild<ThreeAxisEffectsWidget*>()->moderateValueChange(airspeedSpringSettings(rudderAxis));
        Telemetry record;
        record.airspeed = 300.0f;
        // A test panel record reaches the worker through the status widget's telemetryChanged
        // connection.
        emit status->telemetryChanged(record);
        const auto rudderSpring = [] {
            const Report last = lastDirectControl(PRODUCT_ID_RUDDER, 0);
            // Gives -1 until a direct-control report has been written to the rudder base.
            return last.empty() ? -1 : directControlOf(last).springForce;
        };
        // Waits for the first rudder report, whatever force it holds.
        QVERIFY(spinUntil([&] { return rudderSpring() >= 0; }));
        // With the test panel as source, airspeed 300 must give a spring force of 3000. Without a
        // source the force must stay 0 for 300 ms.
        if (workerTakesManualRecords)
            QVERIFY(spinUntil([&] { return rudderSpring() == 3000; }));
        else
            QVERIFY(!spinUntil([&] { return rudderSpring() != 0; }, 300));
    }
    // Nothing of the start-up is written back.
    QCOMPARE(ini.exists(), !configIni.isNull());
    if (ini.exists()) {
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The stored file must be byte-for-byte what the row wrote.
        QCOMPARE(ini.readAll(), configIni);
    }
}

// One row per connection of the window's table, in its order: each is there exactly
// once, with the pointer-to-member form of both ends.
#define CONNECTION(number, sender, signal, receiver, slot)                                 \
    QTest::newRow(#number " " #signal) << Disconnect([](const Wiring& w) {               \
        return QObject::disconnect(w.sender, &signal, w.receiver, &slot);                 \
    })

// Each row's tag is its number and signal, e.g. "1 StatusWidget::telemetrySourceChanged".
void TestMainWindow::everyConnectionOfTheTableIsMadeOnce_data()
{
    QTest::addColumn<Disconnect>("disconnect");
    // This signal has two receivers; each row disconnects only its own sender/receiver pair, so
    // one row cannot undo the other's connection.
    CONNECTION(1, status, StatusWidget::telemetrySourceChanged, config, AppConfig::changeDefaultTelemetry);
    CONNECTION(2, status, StatusWidget::telemetrySourceChanged, worker, DirectControlThread::listenTelemetrySource);
    CONNECTION(3, status, StatusWidget::telemetryChanged, worker, DirectControlThread::changeTelemetry);
    CONNECTION(4, status, StatusWidget::landed, worker, DirectControlThread::startLandingJolt);
    CONNECTION(5, status, StatusWidget::weaponReleased, worker, DirectControlThread::startWeaponReleaseJolt);
    CONNECTION(6, status, StatusWidget::damageReceived, worker, DirectControlThread::startDamageJolt);
    CONNECTION(7, status, StatusWidget::countermeasureReleased, worker, DirectControlThread::startCountermeasureJolt);
    CONNECTION(8, status, StatusWidget::gearLock, worker, DirectControlThread::startGearLockJolt);
    CONNECTION(9, effectsPage, ThreeAxisEffectsWidget::suddenValueChange, worker, DirectControlThread::changeSettingsSuddenly);
    CONNECTION(10, effectsPage, ThreeAxisEffectsWidget::moderateValueChange, worker, DirectControlThread::changeSettingsModerately);
    CONNECTION(11, effectsPage, ThreeAxisEffectsWidget::integratedSpringCurveChanged, worker, DirectControlThread::changeIntegratedSpringCurve);
    CONNECTION(12, trimPage, HardwareTrimSetupWidget::buttonAssignmentRequested, worker, DirectControlThread::startButtonAssignment);
    CONNECTION(13, trimPage, HardwareTrimSetupWidget::buttonAssignmentCanceled, worker, DirectControlThread::stopButtonAssignment);
    // Trim settings go to both the trim page and the worker, as two separate rows.
    CONNECTION(14, config, AppConfig::trimSettingsChanged, trimPage, HardwareTrimSetupWidget::changeTrimConfig);
    CONNECTION(15, config, AppConfig::trimSettingsChanged, worker, DirectControlThread::changeTrimConfig);
    CONNECTION(16, gamePage, GameConfigWidget::dcsSettingsChanged, config, AppConfig::changeDcsSettings);
    CONNECTION(17, gamePage, GameConfigWidget::il2SettingsChanged, config, AppConfig::changeIl2Settings);
    CONNECTION(18, gamePage, GameConfigWidget::condor2SettingsChanged, config, AppConfig::changeCondor2Settings);
    CONNECTION(19, worker, DirectControlThread::flightModuleChanged, effectsPage, ThreeAxisEffectsWidget::activateProfileForFlightModule);
    CONNECTION(20, worker, DirectControlThread::flightModuleChanged, status, StatusWidget::changeFlightModule);
    CONNECTION(21, worker, DirectControlThread::telemetryChanged, status, StatusWidget::changeTelemetry);
    CONNECTION(22, worker, DirectControlThread::telemetrySourceLost, status, StatusWidget::endTelemetry);
    CONNECTION(23, worker, DirectControlThread::deviceConnected, status, StatusWidget::connectDevice);
    CONNECTION(24, worker, DirectControlThread::deviceDisconnected, status, StatusWidget::disconnectDevice);
    CONNECTION(25, worker, DirectControlThread::inputStateChanged, status, StatusWidget::changeInputState);
    CONNECTION(26, worker, DirectControlThread::hardwareAxisTrimChanged, status, StatusWidget::changeTrimData);
    CONNECTION(27, worker, DirectControlThread::trimButtonChanged, config, AppConfig::changeTrimButton);
    // The start timer's timeout is what starts the worker thread.
    CONNECTION(28, startTimer, QTimer::timeout, worker, DirectControlThread::start);
}

void TestMainWindow::everyConnectionOfTheTableIsMadeOnce()
{
    QFETCH(Disconnect, disconnect);
    WidgetTest::ScopedWorkingDirectory folder;
    QVERIFY(folder.isValid());
    MainWindow window;
    // Object names are used exactly as the window sets them.
    const Wiring wiring = {window.findChild<StatusWidget*>("status_widget"),
                           window.findChild<ThreeAxisEffectsWidget*>("effect_settings_widget"),
                           window.findChild<HardwareTrimSetupWidget*>("hardware_trim_config_wifget"),
                           window.findChild<GameConfigWidget*>("game_config_widget"),
                           window.appConfig(), window.worker(), window.startTimer()};
    // The first disconnect must find the connection. The second must find nothing left to break.
    QVERIFY(disconnect(wiring));
    QVERIFY(!disconnect(wiring));
}

void TestMainWindow::wheelScrollsPageAndSetsNothingUnpicked_data()
{
    QTest::addColumn<int>("tab");
    // The window heights are small enough that the page must scroll.
    QTest::addColumn<int>("height"); // of the window, so that the page scrolls
    QTest::newRow("effects") << 0 << 400;
    QTest::newRow("game_config") << 2 << 200;
    // Uses tab 0 like "effects". The data tag selects status_scroll_area instead.
    QTest::newRow("status") << 0 << 400;
}

// With a profile active, its editors showing, the test panel on and the rudder connected, a
// notch anywhere on a page scrolls it and changes nothing; a spin box clicked into takes
// each notch as one change.
void TestMainWindow::wheelScrollsPageAndSetsNothingUnpicked()
{
    QFETCH(int, tab);
    QFETCH(int, height);
    WidgetTest::ScopedWorkingDirectory folder;
    // Stores the test panel as the source, so it is on when the window starts.
    QSettings(folder.filePath("config.ini"), QSettings::IniFormat).setValue("CORE/default_telemetry", 0);
    EffectsProfile active;
    active.metadata = {Telemetry::TELEMETRY_SOURCE_DCS, "Jet-7", {}};
    AxisEffectsSettings& ailerons = active.effects.axes[0];
    ailerons.simpleSpring.active = ailerons.overspeedShaker.active = true;
    // Dampening starts at 40, the value the wheel later steps from.
    ailerons.simpleSpring.dampening_contribution = 40, ailerons.simpleSpring.total_effect_strength = 50;
    // Saved before the window is built so the profile folder already holds this profile when the
    // window reads it.
    QVERIFY(QDir().mkdir("effect_profiles") && EffectProfileFolder().save("DCS_Jet_7.json", active, nullptr));
    MainWindow window;
    auto* effectsPage = window.findChild<ThreeAxisEffectsWidget*>();
    auto* status = window.findChild<StatusWidget*>();
    // Activates the profile directly, as the worker's flightModuleChanged would, so its editors
    // show.
    effectsPage->activateProfileForFlightModule(Telemetry::TELEMETRY_SOURCE_DCS, "Jet-7");
    window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    // The window must be active for mouse and wheel events to reach its widgets.
    QVERIFY(WidgetTest::showExposed(&window, QSize(1100, height)) && QTest::qWaitForWindowActive(&window));
    // Waits until the emulated rudder base shows as connected.
    QTRY_VERIFY(status->findChild<QLineEdit*>("rudder_state")->text().startsWith("Connected"));
    // Counts every signal of the four parts; any emission during plain scrolling counts as an
    // unwanted change.
    auto spies = WidgetTest::spyOnSignals({effectsPage, status, window.findChild<HardwareTrimSetupWidget*>(),
                                           window.findChild<GameConfigWidget*>()});
    auto* area = window.findChild<QScrollArea*>(QTest::currentDataTag() + QString("_scroll_area"));
    // An empty list means each probed point scrolled the area.
    QCOMPARE(WidgetTest::unscrolledPoints(area, 12), QStringList());
    QCOMPARE(WidgetTest::emissions(spies), 0);
    // Only the effects row goes on to the spin box part.
    if (qstrcmp(QTest::currentDataTag(), "effects") != 0)
        return;
    QVERIFY(!WidgetTest::saveScreenshot(&window, "wheel-scrolled-effects").isEmpty());
    auto* box = window.findChild<QWidget*>("ailerons_effects_widget")->findChild<QWidget*>("simple_spring_widget")
                    ->findChild<QSpinBox*>("smart_dampening_contribution");
    // Scrolls the box into view so the click lands on it.
    area->ensureWidgetVisible(box);
    // Clicking into the box gives it focus; only then does it take wheel notches.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    // Two notches down from 40 give 38, one step and one emitted change each.
    WidgetTest::wheelDown(box, QPoint(4, box->height() / 2), 2);
    QCOMPARE(box->value(), 38);
    QCOMPARE(WidgetTest::emissions(spies), 2);
}

// Creates the application and runs the private slots in declaration order, each data function
// before its test.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
