/*
 * Qt Test cases for the setup tool's main window and its free helpers: start-option parsing from
 * arguments and config.ini, release-server URL building, release-file comparison, window fit and
 * per-base record display. Device tests reset BaseEmulator, add bases with known records, build a
 * MainWindow, drive its slots by name through QMetaObject::invokeMethod and wait on the results
 * with QTRY macros. Two pieces of state are shared with callbacks: the warnings list, filled by a
 * temporarily installed message handler, and the opened URL, set when QDesktopServices routes an
 * http link to the openUrl slot. Each window test runs inside a
 * WidgetTest::ScopedWorkingDirectory.
 */
#include "baseemulator.h"
#include "httpresponder.h"
#include "everypagewindow.h"
#include "mainwindow.h"
#include "releaseserverrows.h"
#include "startoptions.h"
#include "widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMutex>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Numbers are spliced in as raw text, so rows can feed the parser values such as "2.99", "1e12" or
// "-3e9". For example, releaseFile("24", "1", "3") yields {"RC": {"setup": {"release_year": 24,
// "release_version": 1, "release_patch": 3, "whats_new": []}}}.
QByteArray releaseFile(const QByteArray& year, const QByteArray& version, const QByteArray& patch, const QByteArray& whatsNew = "[]")
{
    return "{\"RC\": {\"setup\": {\"release_year\": " + year + ", \"release_version\": " + version + ", \"release_patch\": " + patch
           + ", \"whats_new\": " + whatsNew + "}}}";
}

// Qt may call a message handler from any thread, so every access to warnings takes this lock.
QMutex warningsMutex;
QStringList warnings; // each message logged while the handler below is installed

// A base whose four records hold value: as motion range of axis 0, power limit, smoothing
// of the first analog axis and latch delay.
void addBaseWithRecords(unsigned short pid, uint8_t value)
{
    // Each base reports firmware {1, 24, 1, 2}, which matches the 24.1.2 the windows below are
    // built with.
    BaseEmulator::addBase(pid, {1, 24, 1, 2});
    // Every record starts zero-filled, so only the byte at the listed offset carries value and
    // every other field reads as zero.
    for (auto [id, offset] : {std::pair{EFFECT_SETTINGS_REPORT_ID, 6}, {HARDWARE_SETTINGS_REPORT_ID, 6}, {ADC_EXTENSION_SETTINGS_REPORT_ID, 12}, {GPIO_EXTENSION_SETTINGS_REPORT_ID, 45}}) {
        std::array<uint8_t, 64> record{};
        record[size_t(offset)] = value;
        BaseEmulator::setFeatureReport(pid, id, record);
    }
}

} // namespace

// The opened member holds the last URL that QDesktopServices handed to openUrl, and stays empty
// when no link was opened.
class TestSetupMainWindow : public QObject
{
    Q_OBJECT

    QUrl opened;

public slots:
    void openUrl(const QUrl& url) { opened = url; } // in place of the browser

private slots:
    // Only "de" is loaded. "en", a path and a 17-letter name all give an empty language. The
    // argument "advanced" sets advanced mode and also drops the language, while "Advanced" is not
    // matched.
    void startOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language"); // "UI/lang"; null: no config.ini
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("nothing") << QStringList() << QString() << false << "";
        QTest::newRow("en") << QStringList() << "en" << false << "";
        QTest::newRow("de") << QStringList() << "de" << false << "de";
        QTest::newRow("advanced beats the language") << QStringList{"advanced", "more"} << "de" << true << "";
        QTest::newRow("Advanced") << QStringList{"Advanced"} << "de" << false << "";
        QTest::newRow("path") << QStringList() << "/../../etc/de" << false << "";
        QTest::newRow("17 letters") << QStringList() << "abcdefghijklmnopq" << false << "";
    }

    void startOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        WidgetTest::ScopedWorkingDirectory directory;
        if (!language.isNull())
            QSettings("config.ini", QSettings::IniFormat).setValue("UI/lang", language);
        // The program name is prepended as the first argument, and config.ini is given by its full
        // path inside the scoped directory.
        const StartOptions options = readStartOptions(QStringList{"torquix-setup"} + arguments, directory.filePath("config.ini"));
        QTEST(options.advanced, "advanced");
        QTEST(options.language, "loaded");
    }

    void releaseServerUrl_data()
    {
        // The server and url columns come from addReleaseServerRows.
        addReleaseServerRows();
    }

    void releaseServerUrl()
    {
        QFETCH(QString, server);
        // The leading :: selects the free function, because this test slot has the same name.
        QTEST(::releaseServerUrl(server, "/assets/firmware/version.json").toString(), "url");
    }

    // The own version is 24.1.ownPatch, and details stay empty unless the file is newer. With own
    // patch 2, 24.1.2 is not newer but 24.1.3 is; with own patch 1, 24.1.2 is. A patch of 2.99 is
    // truncated to 2. Non-string whats_new entries are dropped. A number outside int range rejects
    // the whole file, even when the year is newer.
    void releaseCheck_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("ownPatch"); // of RC 24.1
        QTest::addColumn<int>("status"); // 0: the release file read on its own; else the server's reply to a new window
        QTest::addColumn<QString>("details"); // empty: no box; "Fix" in it: download chosen
        QTest::newRow("24.1.2 for setup") << releaseFile("24", "1", "2") << 2 << 0 << "";
        QTest::newRow("24.0.9") << releaseFile("24", "0", "9") << 2 << 0 << "";
        QTest::newRow("24.1.3") << releaseFile("24", "1", "3", "[\"a\"]") << 2 << 0 << "RC.24.1.3\n\n- a\n";
        QTest::newRow("24.2.0") << releaseFile("24", "2", "0") << 2 << 0 << "RC.24.2.0\n\n";
        QTest::newRow("25.0.0") << releaseFile("25", "0", "0") << 2 << 0 << "RC.25.0.0\n\n";
        QTest::newRow("24.1.2 for device-settings") << releaseFile("24", "1", "2") << 1 << 0 << "RC.24.1.2\n\n";
        QTest::newRow("fractions truncated") << releaseFile("24", "1", "2.99") << 2 << 0 << "";
        QTest::newRow("only strings") << releaseFile("25", "0", "0", "[\"<b>x</b>\", 7, {}, \"**y**\"]") << 2 << 0 << "RC.25.0.0\n\n- <b>x</b>\n- **y**\n";
        QTest::newRow("malformed JSON") << QByteArray("{\"RC\": {\"setup\": {\"release_year\": 25") << 2 << 0 << "";
        QTest::newRow("year beyond int") << releaseFile("1e12", "0", "0") << 2 << 0 << "";
        QTest::newRow("patch below int, year newer") << releaseFile("25", "0", "-3e9") << 2 << 0 << "";
        QTest::newRow("served newer, download") << releaseFile("24", "1", "3", "[\"<i>Fix</i>\", 3]") << 2 << 200 << "RC.24.1.3\n\n- <i>Fix</i>\n";
        QTest::newRow("served with an HTTP error") << releaseFile("25", "0", "0") << 2 << 500 << "";
        QTest::newRow("served larger than 64 KiB") << releaseFile("25", "0", "0") + QByteArray(64 * 1024, ' ') << 2 << 200 << "";
    }

    // A window asks the server once. Its box shows the details as plain text, open,
    // unwrapped, 300 pixels high, with the download button in focus, which opens the
    // download page of the same server.
    void releaseCheck()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, ownPatch);
        QFETCH(int, status);
        QFETCH(QString, details);
        // Rows with status 0 test only newerReleaseDetails and build no window.
        if (status == 0) {
            QTEST(newerReleaseDetails(body, {24, 1, ownPatch}), "details");
            return;
        }
        WidgetTest::ScopedWorkingDirectory directory;
        HttpResponder server;
        QVERIFY(server.listen());
        server.setResponse("/assets/firmware/version.json", {status, body, {}, 0, 0});
        // From here, http links go to openUrl instead of a browser, so the download click can be
        // checked without opening anything.
        QDesktopServices::setUrlHandler("http", this, "openUrl");
        opened.clear();
        QStringList seen;
        QTimer poll;
        // Every 10 ms, the poll looks for a message box that has become the active modal widget.
        // It records the box, then clicks a button, which closes it.
        connect(&poll, &QTimer::timeout, this, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            auto* text = box ? box->findChild<QTextEdit*>() : nullptr;
            if (!text)
                return;
            // The fourth entry packs four checks into digits, in this order: Markdown format, a
            // visible 300-pixel text edit, no wrapping, and focus on the default button. Each
            // passing check gives "1", so a correct box gives "1111".
            seen << box->windowTitle() << box->text() << box->detailedText()
                 << QString("%1%2%3%4").arg(box->textFormat() == Qt::MarkdownText).arg(text->isVisible() && text->height() == 300)
                        .arg(text->lineWrapMode() == QTextEdit::NoWrap).arg(box->focusWidget() == box->defaultButton());
            QVERIFY(!WidgetTest::saveScreenshot(box, QTest::currentDataTag()).isEmpty());
            (seen[2].contains("Fix") ? box->defaultButton() : box->button(QMessageBox::Cancel))->click();
        });
        poll.start(10);
        // The window is built with own version 24.1.2 and the responder's base URL as its release
        // server.
        MainWindow window({24, 1, 2}, server.baseUrl().toString());
        // Exactly one request is expected, for the version file only.
        QTRY_COMPARE(server.requestedPaths(), QList<QByteArray>{"/assets/firmware/version.json"});
        // No pending QNetworkReply means the check has finished. For rows that expect no box, this
        // is what makes the later comparison meaningful.
        QTRY_VERIFY(window.findChildren<QNetworkReply*>().isEmpty());
        QDesktopServices::unsetUrlHandler("http");
        // The title carries the window's own version, not the served one.
        const QStringList box = {"Torquix Setup (RC.24.1.2)", "**New version of Torquix Setup is available!**", details, "1111"};
        QCOMPARE(seen, details.isEmpty() ? QStringList() : box);
        // The download page is resolved against the same server that served the release file.
        QCOMPARE(opened, details.contains("Fix") ? server.baseUrl().resolved(QUrl("/docs/en/downloads.html")) : QUrl());
    }

    // A 1366x768 screen less a 40-pixel task bar leaves 1366x728, and a title bar up to 38:
    // the window with a joystick and every periphery section fits 1366x690.
    void windowFitsBesideTaskBar()
    {
        WidgetTest::ScopedWorkingDirectory directory;
        MainWindow window({24, 1, 2}, QString());
        // Every page is loaded first, so the fit check measures the tallest content.
        QVERIFY(loadEveryPage(window));
        QVERIFY(WidgetTest::showExposed(&window, QSize(1366, 690)));
        QCOMPARE(window.size(), QSize(1366, 690));
        QVERIFY(!WidgetTest::saveScreenshot(&window, "fits").isEmpty());
        // An empty join means no control in the 1366x690 window is out of reach.
        QCOMPARE(WidgetTest::unreachableControls(&window).join(","), QString());
    }

    // A record of a base that is not the selected one is not shown.
    void onlyTheSelectedBaseIsShown()
    {
        WidgetTest::ScopedWorkingDirectory directory;
        MainWindow window({24, 1, 2}, QString());
        const FirmwareVersionTypeDef firmware{1, 24, 1, 2};
        // The same firmware is reported for both pids. Combo index 1 is then the first one added,
        // 22777.
        for (int pid : {22777, 22888})
            QVERIFY(QMetaObject::invokeMethod(&window, "addConnectedDevice", Q_ARG(int, pid), Q_ARG(FirmwareVersionTypeDef, firmware)));
        QVERIFY(QMetaObject::invokeMethod(&window, "on_devices_combo_box_activated", Q_ARG(int, 1)));
        GpioExtensionSettingsTypeDef record{};
        record.extensionType = 5;
        // extensionType 5 arrives for 22888, which is not selected, so spiModeCombo_1 stays at 0.
        QVERIFY(QMetaObject::invokeMethod(&window, "gpioSettingsToUi", Q_ARG(GpioExtensionSettingsTypeDef, record), Q_ARG(int, 22888)));
        QCOMPARE(window.findChild<QComboBox*>("spiModeCombo_1")->currentIndex(), 0);
        // For the selected base, the ADC record is sent before the GPIO record. The GPIO record's
        // extensionType 5 then appears as combo index 5.
        QVERIFY(QMetaObject::invokeMethod(&window, "adcSettingsToUi", Q_ARG(AdcExtensionSettingsTypeDef, {}), Q_ARG(int, 22777)));
        QVERIFY(QMetaObject::invokeMethod(&window, "gpioSettingsToUi", Q_ARG(GpioExtensionSettingsTypeDef, record), Q_ARG(int, 22777)));
        QCOMPARE(window.findChild<QComboBox*>("spiModeCombo_1")->currentIndex(), 5);
        QVERIFY(WidgetTest::showExposed(&window, QSize(800, 800)));
        QVERIFY(!WidgetTest::saveScreenshot(&window, "selected_base").isEmpty());
    }

    void pickedBaseShowsOnlyItsOwnRecords_data()
    {
        // Each expected string lists four spin values, then the enabled flags of the effects,
        // hardware and GPIO pages. For example, "0 3 3 3 011" means the effect record was short:
        // motion range keeps the form's 0 and the effects page is disabled. An ADC or GPIO failure
        // disables the GPIO page and leaves both of its boxes at the form's values, 0 and 1.
        QTest::addColumn<int>("reportId"); // of the rudder's record that is not read whole
        QTest::addColumn<int>("length");   // what that read returns; 0: it fails
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("expected"); // as shown() below
        const QString failed = "the read failed (feature report failed)";
        QTest::newRow("effect record short") << 0x22 << 40 << "40 of 65 bytes arrived" << "0 3 3 3 011";
        QTest::newRow("hardware record fails") << 0x21 << 0 << failed << "3 0 3 3 101";
        QTest::newRow("ADC record one byte short") << 0xa2 << 64 << "64 of 65 bytes arrived" << "3 3 0 1 110";
        QTest::newRow("GPIO record fails") << 0xa1 << 0 << failed << "3 3 0 1 110";
    }

    // After the joystick, the rudder is picked and one of its records cannot be read
    // whole: that page is disabled with the form's values, the log says why, the other
    // pages show the rudder's values, and nothing is written to either base.
    void pickedBaseShowsOnlyItsOwnRecords()
    {
        QFETCH(int, reportId);
        QFETCH(int, length);
        QFETCH(QString, why);
        WidgetTest::ScopedWorkingDirectory directory;
        BaseEmulator::reset();
        addBaseWithRecords(PRODUCT_ID_JOYSTICK, 9);
        addBaseWithRecords(PRODUCT_ID_RUDDER, 3);
        // On the rudder, reading this report returns only length bytes, or fails when length is 0.
        // A read of 64 bytes still counts as short.
        BaseEmulator::setFeatureReadLength(PRODUCT_ID_RUDDER, uint8_t(reportId), length);
        warnings.clear();
        // The handler collects every message. The scope guard restores the default handler on any
        // exit, including an early return when a QTRY check fails.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { QMutexLocker lock(&warningsMutex); warnings << text; });
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(nullptr); });
        MainWindow window({24, 1, 2}, QString());
        // Both emulated bases must be detected before a combo index can be activated.
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QComboBox*>("devices_combo_box")->placeholderText(), "Select compatible device (2 connected)", 20000);
        // A value of each record (0, 0, 0 and 1 as the form sets them), and the pages enabled.
        const auto shown = [&window] {
            QString text;
            for (const char* name : {"motion_range_axis0", "power_limit", "analogSmoothingSpinBox_1", "spi_latch_delay"})
                text += QString::number(window.findChild<QSpinBox*>(name)->value()) + ' ';
            for (const char* name : {"effects_settings_widget", "hardware_settings_widget", "gpio_extension_widget"})
                text += window.findChild<QWidget*>(name)->isEnabled() ? '1' : '0';
            return text;
        };
        QVERIFY(QMetaObject::invokeMethod(&window, "on_devices_combo_box_activated", Q_ARG(int, 1)));
        // The joystick's value 9 appears everywhere and all three pages are enabled.
        QTRY_COMPARE_WITH_TIMEOUT(shown(), "9 9 9 9 111", 20000);

        QVERIFY(QMetaObject::invokeMethod(&window, "on_devices_combo_box_activated", Q_ARG(int, 2)));
        // The report id is printed in hex without padding: 0x22 gives "0x22", 0xa2 gives "0xa2".
        const QString warning = QString("settings report 0x%1 of base 22888 not read: %2").arg(reportId, 0, 16).arg(why);
        QTRY_VERIFY_WITH_TIMEOUT(([&warning] { QMutexLocker lock(&warningsMutex); return warnings.contains(warning); }()), 20000);
        QFETCH(QString, expected);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), expected, 20000);
        // Neither loading nor switching bases may write back to either base.
        QCOMPARE(int(BaseEmulator::writtenReports().size()), 0);
        QVERIFY(WidgetTest::showExposed(&window, QSize(800, 800)));
        QVERIFY(!WidgetTest::saveScreenshot(&window, QString("switched_") + QTest::currentDataTag()).isEmpty());
    }

    void wheelScrollsPageAndWritesNothingUnpicked_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box"); // a spin box on the page, and where its record holds it
        QTest::addColumn<int>("reportId");
        QTest::addColumn<int>("offset");
        QTest::newRow("effects") << 0 << "motion_range_axis0" << int(EFFECT_SETTINGS_REPORT_ID) << 6;
        // The periphery page has no spin box to test, so this row stops after the scroll checks.
        QTest::newRow("periphery") << 1 << "" << 0 << 0;
        QTest::newRow("controller") << 2 << "power_limit" << int(HARDWARE_SETTINGS_REPORT_ID) << 6;
    }

    // With a joystick's records loaded, a notch anywhere on a page scrolls it and writes
    // nothing; a spin box clicked into takes each notch as one write.
    void wheelScrollsPageAndWritesNothingUnpicked()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        WidgetTest::ScopedWorkingDirectory directory;
        BaseEmulator::reset();
        addBaseWithRecords(PRODUCT_ID_JOYSTICK, 9);
        MainWindow window({24, 1, 2}, QString());
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QComboBox*>("devices_combo_box")->placeholderText(), "Select compatible device (1 connected)", 20000);
        QVERIFY(QMetaObject::invokeMethod(&window, "on_devices_combo_box_activated", Q_ARG(int, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QSpinBox*>("motion_range_axis0")->value(), 9, 20000); // read last
        window.findChild<QTabWidget*>("main_tab_widget")->setCurrentIndex(tab);
        QVERIFY(WidgetTest::showExposed(&window, QSize(800, 420)) && QTest::qWaitForWindowActive(&window));
        // Spies on all three pages count settings signals. Scrolling alone must leave the count at
        // 0.
        auto spies = WidgetTest::spyOnSignals({window.findChild<QWidget*>("effects_settings_widget"), window.findChild<QWidget*>("gpio_extension_widget"),
                                               window.findChild<QWidget*>("hardware_settings_widget")});
        // The scroll area's name is built from the data tag, for example "effects_scroll_area".
        auto* area = window.findChild<QScrollArea*>(QTest::currentDataTag() + QString("_scroll_area"));
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // An empty list is expected: no point that was tried failed to scroll the page.
        QCOMPARE(WidgetTest::unscrolledPoints(area, 12), QStringList());
        QCOMPARE(WidgetTest::emissions(spies), 0);
        QVERIFY(!WidgetTest::saveScreenshot(&window, QString("wheel-scrolled-") + QTest::currentDataTag()).isEmpty());
        if (box.isEmpty())
            return;
        auto* spin = window.findChild<QSpinBox*>(box);
        area->ensureWidgetVisible(spin);
        // Clicking near the left edge gives the spin box focus, so the following notches step its
        // value instead of scrolling the page.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(4, spin->height() / 2));
        // Two notches down from 9 give 7 and exactly two signals, one for each step.
        WidgetTest::wheelDown(spin, QPoint(4, spin->height() / 2), 2);
        QCOMPARE(spin->value(), 7);
        QCOMPARE(WidgetTest::emissions(spies), 2);
        // The base takes the writes in order: once it holds the last, any from the sweep is counted.
        QFETCH(int, reportId);
        QFETCH(int, offset);
        // The offset matches the one addBaseWithRecords used for this report, so it reads the
        // field the spin box edits.
        QTRY_COMPARE(int(BaseEmulator::settingsRecord(PRODUCT_ID_JOYSTICK, uint8_t(reportId))[size_t(offset)]), 7);
        QCOMPARE(int(BaseEmulator::writtenReports().size()), 2);
    }
};

// The test class is declared in this .cpp, so its moc output is included here. QTEST_MAIN creates
// the application object that the widgets need.
QTEST_MAIN(TestSetupMainWindow)
#include "tst_setupmainwindow.moc"
