#pragma once

#include <QTest>

// The rows of both programs' release-server URL tests, which must judge alike: https, or
// plain http on 127.0.0.1 only, without user info; the URL names the release file.
// Columns "server" and "url" ("" for no request).
inline void addReleaseServerRows()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url");
    QTest::newRow("none") << "" << "";
    QTest::newRow("https keeps its port, not its path, query or fragment") << "https://releases.example:8443/old?x=1#y" << "https://releases.example:8443/assets/firmware/version.json";
    QTest::newRow("plain http on 127.0.0.1") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080/assets/firmware/version.json";
    QTest::newRow("plain http elsewhere") << "http://releases.example" << "";
    QTest::newRow("plain http on localhost by name") << "http://localhost:8080" << "";
    QTest::newRow("another scheme") << "ftp://127.0.0.1" << "";
    QTest::newRow("user info") << "https://user:secret@releases.example" << "";
    QTest::newRow("no host") << "https:///assets" << "";
}
