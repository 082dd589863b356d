/*
 * Tests the UDP telemetry sources through a loopback fixture with a settable clock (`now`) and a
 * log of signal names. The fixture can send datagrams to a source's socket, wait until they are
 * queued, and deliver them with a poll. Each test checks what a poll does in one situation: a
 * source is first detected, then publishes only the newest record, loses the source after silence,
 * and is found again later. Socket binding is checked on its own, both on a free loopback port and
 * on a port another socket already holds.
 */
#include "loopbacksource.h"
#include "telemetrysourcecondor2.h"
#include "telemetrysourcedcs.h"
#include "telemetrysourceshturmovik.h"
#include "telemetrysourcexplane.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// The Condor tests below expect airspeed as 3.6 times this value, for example 30 gives 108.
QByteArray condorAirspeed(int metresPerSecond)
{
    return "airspeed=" + QByteArray::number(metresPerSecond) + "\n";
}

// Runs one source of the given kind through detection and reports what it said.
struct Detection {
    // Signal names in emission order, as taken from the fixture's log.
    QStringList order;
    // Stays NONE unless exactly one telemetrySourceFound came, so a duplicate signal also fails
    // the comparison.
    Telemetry::Source foundSource = Telemetry::TELEMETRY_SOURCE_NONE;
    Telemetry::Source moduleSource = Telemetry::TELEMETRY_SOURCE_NONE;
    QString module;
};

// A test column cannot hold a type, so firstDatagramOnlyDetects maps an int kind onto this
// template.
template <class Source>
Detection detectWith(const QByteArray& datagram)
{
    LoopbackSource<Source> fixture;
    QSignalSpy found(&fixture.source, &TelemetrySource::telemetrySourceFound);
    QSignalSpy module(&fixture.source, &TelemetrySource::flightModuleChanged);
    fixture.deliver(datagram);
    Detection result;
    // take() empties the log, so only this one delivery's signals are kept.
    result.order = fixture.log.take();
    if (found.count() == 1)
        result.foundSource = found.at(0).at(0).value<Telemetry::Source>();
    if (module.count() == 1) {
        result.moduleSource = module.at(0).at(0).value<Telemetry::Source>();
        result.module = module.at(0).at(1).toString();
    }
    return result;
}
}

class TestTelemetrySourceUdp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstDatagramOnlyDetects_data();
    void firstDatagramOnlyDetects();
    void queuedDatagramsPublishOnlyTheNewest();
    void zeroLengthDatagramDoesNotFindTheSource();
    void zeroLengthDatagramIsNotTakenAsNewest();
    void zeroLengthDatagramDoesNotRestartTheSilenceTimer();
    void silenceAfterOneSecondLosesSourceOnce();
    void sourceIsFoundAgainAfterLoss();
    void onePollDrainsAtMost256Datagrams();
    void socketIsBoundToLoopbackOnly();
    void portZeroBindsNothing();
    void failedBindIsLoggedAndNeverFinds();
};

void TestTelemetrySourceUdp::initTestCase()
{
    Telemetry::registerMetaTypes();
}

void TestTelemetrySourceUdp::firstDatagramOnlyDetects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<Telemetry::Source>("source");
    QTest::addColumn<QString>("module");
    // The first datagram of a source is expected to give "found" and "module" and no "telemetry",
    // whatever it holds.
    QTest::newRow("DCS") << 0 << QByteArray(R"({"name":"F-16C_50","speed":300})")
                         << Telemetry::TELEMETRY_SOURCE_DCS << "F-16C_50";
    // A body that is not JSON still finds DCS, with "N/A" as the module.
    QTest::newRow("DCS without name") << 0 << QByteArray("not json")
                                      << Telemetry::TELEMETRY_SOURCE_DCS << "N/A";
    QTest::newRow("IL-2") << 1 << QByteArray(20, '\1') << Telemetry::TELEMETRY_SOURCE_IL2 << "Generic warbird";
    QTest::newRow("Condor 2") << 2 << condorAirspeed(30) << Telemetry::TELEMETRY_SOURCE_CONDOR << "Generic glider";
    QTest::newRow("X-Plane") << 3 << QByteArray("DATA*") << Telemetry::TELEMETRY_SOURCE_X_PLANE
                             << "Generic X-Plane plane";
}

void TestTelemetrySourceUdp::firstDatagramOnlyDetects()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, datagram);
    QFETCH(Telemetry::Source, source);
    QFETCH(QString, module);
    Detection detection;
    switch (kind) {
    case 0: detection = detectWith<TelemetrySourceDCS>(datagram); break;
    case 1: detection = detectWith<TelemetrySourceShturmovik>(datagram); break;
    case 2: detection = detectWith<TelemetrySourceCondor2>(datagram); break;
    // Kind 3 and any other value both select X-Plane.
    default: detection = detectWith<TelemetrySourceXPlane>(datagram); break;
    }
    QCOMPARE(detection.order, QStringList({"found", "module"}));
    QCOMPARE(detection.foundSource, source);
    QCOMPARE(detection.moduleSource, source);
    QCOMPARE(detection.module, module);
}

void TestTelemetrySourceUdp::queuedDatagramsPublishOnlyTheNewest()
{
    LoopbackSource<TelemetrySourceCondor2> fixture;
    fixture.detect(condorAirspeed(1));
    QSignalSpy changed(&fixture.source, &TelemetrySource::telemetryChanged);
    // Three datagrams are queued before a single poll.
    fixture.send(condorAirspeed(10));
    fixture.send(condorAirspeed(20));
    fixture.send(condorAirspeed(30));
    QVERIFY(fixture.waitUntilQueued(3));
    fixture.source.pollTelemetry();
    QCOMPARE(changed.count(), 1);
    // Only the newest of the three is published: 30 × 3.6 = 108.
    QCOMPARE(changed.at(0).at(0).value<Telemetry>().airspeed, 108.0f);
}

void TestTelemetrySourceUdp::zeroLengthDatagramDoesNotFindTheSource()
{
    LoopbackSource<TelemetrySourceXPlane> fixture;
    // An empty datagram must not count as detection.
    fixture.deliver(QByteArray());
    QCOMPARE(fixture.log.take(), QStringList());
    fixture.source.pollTelemetry();
    QCOMPARE(fixture.log.take(), QStringList());
}

void TestTelemetrySourceUdp::zeroLengthDatagramIsNotTakenAsNewest()
{
    LoopbackSource<TelemetrySourceCondor2> fixture;
    fixture.detect(condorAirspeed(1));
    QSignalSpy changed(&fixture.source, &TelemetrySource::telemetryChanged);
    fixture.send(condorAirspeed(10));
    // The empty datagram comes last and so would be the newest if it were not skipped.
    fixture.send(QByteArray());
    QVERIFY(fixture.waitUntilQueued(2));
    fixture.source.pollTelemetry();
    QCOMPARE(changed.count(), 1);
    // 10 × 3.6 = 36, so the record comes from the earlier, non-empty datagram.
    QCOMPARE(changed.at(0).at(0).value<Telemetry>().airspeed, 36.0f);
}

void TestTelemetrySourceUdp::zeroLengthDatagramDoesNotRestartTheSilenceTimer()
{
    LoopbackSource<TelemetrySourceXPlane> fixture;
    fixture.detect("x");
    // If this empty datagram restarted the timer, the poll at 1001 would be only 401 ms later and
    // nothing would be lost.
    fixture.now = 600;
    fixture.deliver(QByteArray());
    QCOMPARE(fixture.log.take(), QStringList());
    fixture.now = 1001;
    // A poll that reads only an empty datagram still applies the silence rule.
    fixture.deliver(QByteArray());
    // "telemetry" comes before "lost": a poll that loses the source first publishes a record.
    QCOMPARE(fixture.log.take(), QStringList({"telemetry", "lost"}));
}

void TestTelemetrySourceUdp::silenceAfterOneSecondLosesSourceOnce()
{
    LoopbackSource<TelemetrySourceCondor2> fixture;
    fixture.detect(condorAirspeed(1));
    fixture.now = 100;
    fixture.deliver(condorAirspeed(25));
    QCOMPARE(fixture.log.take(), QStringList({"telemetry"}));

    QSignalSpy changed(&fixture.source, &TelemetrySource::telemetryChanged);
    // 1000 ms after the datagram at 100 is not yet silence: the loss needs more than 1000 ms.
    fixture.now = 1100;
    fixture.source.pollTelemetry();
    QCOMPARE(fixture.log.take(), QStringList());

    fixture.now = 1101;
    fixture.source.pollTelemetry();
    QCOMPARE(fixture.log.take(), QStringList({"telemetry", "lost"}));
    QCOMPARE(changed.count(), 1);
    // The record published on loss is a default Telemetry, which clears every value.
    QCOMPARE(changed.at(0).at(0).value<Telemetry>(), Telemetry());

    // Later polls stay quiet, so the loss is reported once.
    fixture.now = 5000;
    fixture.source.pollTelemetry();
    fixture.source.pollTelemetry();
    QCOMPARE(fixture.log.take(), QStringList());
}

void TestTelemetrySourceUdp::sourceIsFoundAgainAfterLoss()
{
    LoopbackSource<TelemetrySourceCondor2> fixture;
    fixture.detect(condorAirspeed(1));
    fixture.now = 2000;
    fixture.source.pollTelemetry();
    QCOMPARE(fixture.log.take(), QStringList({"telemetry", "lost"}));

    QSignalSpy changed(&fixture.source, &TelemetrySource::telemetryChanged);
    // After a loss the next datagram detects again and publishes nothing; the one after it
    // publishes 20 × 3.6 = 72.
    fixture.deliver(condorAirspeed(10));
    QCOMPARE(fixture.log.take(), QStringList({"found", "module"}));
    fixture.deliver(condorAirspeed(20));
    QCOMPARE(fixture.log.take(), QStringList({"telemetry"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Telemetry>().airspeed, 72.0f);
}

void TestTelemetrySourceUdp::onePollDrainsAtMost256Datagrams()
{
    LoopbackSource<TelemetrySourceCondor2> fixture;
    // 4 MiB of receive buffer lets all 300 datagrams queue without drops.
    fixture.source.socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
    fixture.detect(condorAirspeed(1));
    QSignalSpy changed(&fixture.source, &TelemetrySource::telemetryChanged);
    constexpr int sent = 300;
    for (int i = 1; i <= sent; ++i)
        fixture.send(condorAirspeed(i));
    QVERIFY2(fixture.waitUntilQueued(sent), QByteArray::number(fixture.queuedDatagrams()));

    fixture.source.pollTelemetry();
    QCOMPARE(changed.count(), 1);
    // The first poll stops after 256 reads and leaves the rest queued.
    const float firstAirspeed = changed.at(0).at(0).value<Telemetry>().airspeed;
    // At most the 256th value, 256 × 3.6, with 0.01 of float slack.
    QVERIFY(firstAirspeed <= 256 * 3.6f + 0.01f);
    QVERIFY(fixture.source.socket->hasPendingDatagrams());

    fixture.source.pollTelemetry();
    QCOMPARE(changed.count(), 2);
    // The second poll drains the rest and publishes the last one: 300 × 3.6 = 1080.
    QCOMPARE(changed.at(1).at(0).value<Telemetry>().airspeed, sent * 3.6f);
    QVERIFY(!fixture.source.socket->hasPendingDatagrams());
}

void TestTelemetrySourceUdp::socketIsBoundToLoopbackOnly()
{
    // A port found free can be taken by any socket before the source binds it: then another.
    quint16 port = 0;
    std::unique_ptr<TestableSource<TelemetrySourceXPlane>> source;
    // Up to five tries; the assignment inside the argument records the port of the latest try.
    for (int attempt = 0; attempt < 5 && !(source && source->socket->state() == QAbstractSocket::BoundState); ++attempt)
        source = std::make_unique<TestableSource<TelemetrySourceXPlane>>(nullptr, port = freeLoopbackPort());
    // If all five tries failed, this comparison fails.
    QCOMPARE(source->socket->state(), QAbstractSocket::BoundState);
    QCOMPARE(source->socket->localAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(source->socket->localPort(), port);
}

void TestTelemetrySourceUdp::portZeroBindsNothing()
{
    // Made with default arguments, the source's socket is left unbound and a poll emits nothing.
    TestableSource<TelemetrySourceXPlane> source;
    QCOMPARE(source.socket->state(), QAbstractSocket::UnconnectedState);
    SignalLog log(&source);
    source.pollTelemetry();
    QCOMPARE(log.take(), QStringList());
}

void TestTelemetrySourceUdp::failedBindIsLoggedAndNeverFinds()
{
    QUdpSocket holder;
    // DontShareAddress keeps the port exclusive, so the source's own bind must fail.
    QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    const quint16 port = holder.localPort();
    // The source's bind failure is expected as a warning that names the port.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot bind UDP port " + QString::number(port)));
    TestableSource<TelemetrySourceXPlane> source(nullptr, port);
    QVERIFY(source.socket->state() != QAbstractSocket::BoundState);
    SignalLog log(&source);
    QUdpSocket sender;
    // The datagram reaches the holder, not the source, and the poll emits nothing.
    sender.writeDatagram("x", QHostAddress::LocalHost, port);
    source.pollTelemetry();
    QCOMPARE(log.take(), QStringList());
}

QTEST_GUILESS_MAIN(TestTelemetrySourceUdp)
#include "tst_telemetrysourceudp.moc"
