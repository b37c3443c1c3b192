// SPDX-License-Identifier: MIT
#include "updates/safeReleaseNotes.h"
#include "support/registerTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <array>

using namespace Qt::StringLiterals;

namespace tunedeck {

namespace {
#if defined(__SANITIZE_THREAD__)
constexpr qint64 longestTime = 5'000; // milliseconds
#else
constexpr qint64 longestTime = 1'000; // milliseconds
#endif

/// The tags of `html` that are not allowed.
QStringList foreignTags(const QString &html)
{
    static const QRegularExpression tag(u"<[^>]*>?"_s);
    static const QRegularExpression allowed(
        u"^<(/?(b|blockquote|code|dd|dl|dt|em|h[1-6]|i|li|ol|p|pre|strong|tt|ul)|br|hr|/a"
        "|a href=\"https://[^\"<>]+\")>$"_s);
    QStringList foreign;
    for (auto matches = tag.globalMatch(html); matches.hasNext();) {
        const QString found = matches.next().captured();
        if (!allowed.match(found).hasMatch()) {
            foreign.append(found);
        }
    }
    return foreign;
}
} // namespace

class safeReleaseNotesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void whatIsSafeStays_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("text") << u"New and better"_s;
        QTest::newRow("blocks") << u"<h2>New</h2><p>Better<br>by far</p><hr><pre>x</pre>"_s;
        QTest::newRow("lists") << u"<ul><li>One</li><li>Two<ol><li>and a half</li></ol></li></ul>"_s;
        QTest::newRow("emphasis") << u"<p><b>a</b> <i>b</i> <em>c</em> <strong>d</strong> <code>e</code></p>"_s;
        QTest::newRow("a link") << u"<a href=\"https://tunedeck.example/a?b=1&amp;c=2#d\">More</a>"_s;
        QTest::newRow("references") << u"&lt;b&gt; &amp; &eacute;&ndash;"_s;
        QTest::newRow("other scripts") << u"<p>Ελληνικά 日本語 😀</p>"_s;
    }
    void whatIsSafeStays()
    {
        QFETCH(const QString, html);
        QCOMPARE(safeReleaseNotes(html), html);
    }

    void whatIsNotSafeGoes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        QTest::newRow("a script") << u"a<script>alert('<b>')</script>b"_s << u"ab"_s;
        QTest::newRow("a script in capitals") << u"a<SCRIPT src=x>y</sCript >b"_s << u"ab"_s;
        QTest::newRow("a script without end") << u"a<script>alert(1)"_s << u"a"_s;
        QTest::newRow("styles") << u"<style>p { color: red }</style><p style=\"x\" class='y' onclick=z>a</p>"_s
                                << u"<p>a</p>"_s;
        QTest::newRow("an image") << u"a<img src=\"https://tunedeck.example/a.png\">b"_s << u"ab"_s;
        QTest::newRow("a local image") << u"<img src=file:///etc/passwd><p>a</p>"_s << u"<p>a</p>"_s;
        QTest::newRow("a table's background") << u"<table background='https://x.example'><tr><td>a</table>"_s << u"a"_s;
        QTest::newRow("a frame") << u"<iframe src='https://x.example'>a</iframe>b"_s << u"b"_s;
        QTest::newRow("an object") << u"<object data=x><b>a</b></object>b"_s << u"b"_s;
        QTest::newRow("a drawing") << u"<svg onload=x><script>y</script></svg>b"_s << u"b"_s;
        QTest::newRow("a whole page") << u"<!DOCTYPE html><html><head><title>T</title></head><body><p>a</body></html>"_s
                                      << u"<p>a</p>"_s;
        QTest::newRow("a form") << u"<form action=x><input value='>'>a</form>"_s << u"a"_s;
        QTest::newRow("a comment") << u"a<!-- <b>b</b> -->c"_s << u"ac"_s;
        QTest::newRow("a comment without end") << u"a<!-- <b>b</b>"_s << u"a"_s;
        QTest::newRow("an end in quotes") << u"<p title='>'>a</p>"_s << u"<p>a</p>"_s;
        QTest::newRow("a tag without end") << u"a<p title='"_s << u"a<p></p>"_s;
        QTest::newRow("a tag in a tag") << u"<scr<script>ipt>a"_s << u"ipt&gt;a"_s;
        QTest::newRow("a lone sign") << u"1 < 2 > 0 & <3"_s << u"1 &lt; 2 &gt; 0 &amp; &lt;3"_s;
        QTest::newRow("left open") << u"<ul><li><b>a"_s << u"<ul><li><b>a</b></li></ul>"_s;
        QTest::newRow("crossed") << u"<b>a<i>b</b>c</i>"_s << u"<b>a<i>b</i></b>c"_s;
        QTest::newRow("never opened") << u"a</p></ul></script>b"_s << u"ab"_s;
        QTest::newRow("characters of layout")
            << u"a\uFFFC\uFDD0\u0001b&#xFDD0;&#xFFFC;&#0;&#xD800;&#x110000;c"_s << u"abc"_s;
        QTest::newRow("characters that turn the text")
            << u"a\u202A\u202B\u202C\u202D\u202Eb\u2066\u2067\u2068\u2069&#8238;&#x2066;&#X202e;c"_s << u"abc"_s;
        QTest::newRow("marks of a direction stay") << u"a\u200E\u200Fb"_s << u"a\u200E\u200Fb"_s;
        QTest::newRow("a link with a long tag")
            << u"<a href='https://tunedeck.example/%1'>a</a>"_s.arg(QString(2'048, u'x')) << u"a"_s;
        QTest::newRow("a letter by number") << u"&#65;&#x42;&#60;b&#62;"_s << u"AB&lt;b&gt;"_s;
    }
    void whatIsNotSafeGoes()
    {
        QFETCH(const QString, html);
        QFETCH(const QString, safe);
        QCOMPARE(safeReleaseNotes(html), safe);
    }

    void aLinkThatIsNotHttpsIsText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a script") << u"javascript:alert(1)"_s;
        QTest::newRow("a script in disguise") << u"java&#115;cript:alert(1)"_s;
        QTest::newRow("a script after blanks") << u" \t\njavascript:alert(1)"_s;
        QTest::newRow("a file") << u"file:///etc/passwd"_s;
        QTest::newRow("plain http") << u"http://tunedeck.example"_s;
        QTest::newRow("data") << u"data:text/html,<b>"_s;
        QTest::newRow("mail") << u"mailto:a@tunedeck.example"_s;
        QTest::newRow("relative") << u"//tunedeck.example/a"_s;
        QTest::newRow("a place on the page") << u"#a"_s;
        QTest::newRow("no host") << u"https:///a"_s;
        QTest::newRow("a password") << u"https://tunedeck.example:443@evil.example/"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("more attributes") << u"https://tunedeck.example\x01"_s;
    }
    void aLinkThatIsNotHttpsIsText()
    {
        QFETCH(const QString, address);
        QCOMPARE(safeReleaseNotes(u"<a href=\"%1\">a</a>"_s.arg(address)), u"a"_s);
    }

    void aLinkIsReadHoweverItIsQuoted()
    {
        const QString safe = u"<a href=\"https://tunedeck.example/\">a</a>"_s;
        QCOMPARE(safeReleaseNotes(u"<a target=x href='https://tunedeck.example/' onclick=y>a</a>"), safe);
        QCOMPARE(safeReleaseNotes(u"<A HREF=https://tunedeck.example/>a</A>"), safe);
        QCOMPARE(safeReleaseNotes(u"<a\nhref = \"https://tunedeck.example/\">a"), safe);
    }

    void elementsAreCountedAndNotTooDeep()
    {
        const QString deep = safeReleaseNotes(QString(u"<ul><li>"_s.repeated(5'000) + u'x'));
        QCOMPARE(deep.count(u"<ul>"_s), 8);
        QCOMPARE(deep.count(u"</ul>"_s), 8);
        QCOMPARE(safeReleaseNotes(u"<br>"_s.repeated(16'000)).count(u"<br>"_s), 2'000);
    }

    void anyInputKeepsTheBounds()
    {
        constexpr quint32 seed = 20'261'122;
        qInfo("The seed is %u.", seed);
        QRandomGenerator random(seed);
        const std::array<QString, 32> pieces{u"<"_s, u">"_s, u"</"_s, u"<b"_s, u"<b>"_s, u"</b>"_s, u"<ul><li>"_s,
            u"</ul>"_s, u"<a href="_s, u"\""_s, u"'"_s, u"https://x.example/"_s, u"javascript:x"_s, u"<script>"_s,
            u"</script"_s, u"<!--"_s, u"-->"_s, u"<!"_s, u"&"_s, u"&lt;"_s, u"&#60;"_s, u"&#x"_s, u";"_s,
            u"<img src=x>"_s, u"<style"_s, u" "_s, u"\0"_s, u"x"_s, u"\xFFFC"_s, u"\xD83D"_s, u"<br/>"_s,
            u"<p onclick=x>"_s};
        constexpr int inputs = 20'000;
        int links = 0;
        for (int input = 0; input < inputs; ++input) {
            QString html;
            for (int count = random.bounded(60); count > 0; --count) {
                html += random.bounded(8) == 0 ? QString(QChar(ushort(random.bounded(0x10000))))
                                               : pieces.at(std::size_t(random.bounded(int(pieces.size()))));
            }
            const QString safe = safeReleaseNotes(html);
            QCOMPARE(foreignTags(safe).join(u" "_s), QString());
            QCOMPARE(safe.count(u"<li>"_s), safe.count(u"</li>"_s));
            links += int(safe.count(u"<a href="_s));
        }
        QVERIFY(links > 10);
    }

    void theLongestNotesAreShownSoon()
    {
        const std::array<QString, 4> longest{u"<li>a"_s.repeated(13'000), u"<"_s.repeated(65'536),
            u"<b>a</b>"_s.repeated(8'000), u"<a href='"_s.repeated(7'000)};
        for (const QString &html : longest) {
            QElapsedTimer timer;
            timer.start();
            QTextDocument document;
            document.setHtml(safeReleaseNotes(html));
            QVERIFY2(timer.elapsed() < longestTime, qPrintable(html.left(10) + QString::number(timer.elapsed())));
        }
    }
};

} // namespace tunedeck

TUNEDECK_TEST(tunedeck::safeReleaseNotesTest, QApplication)
#include "safeReleaseNotesTest.moc"
