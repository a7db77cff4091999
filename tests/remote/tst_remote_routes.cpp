// The remote control's parsing without sockets: the OSC codec against the
// example packets published with OSC 1.0 and hostile packets, the
// HTTP gate (browser pages, foreign Host names, the token) and the tables of
// HTTP and OSC routes with their range errors.
#include "remote/OscCodec.h"
#include "remote/RemoteRouter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Remote;

// Registering Action and the argument vector with the meta-type system lets them be QTest data
// columns; QFETCH on those columns needs it.
Q_DECLARE_METATYPE(Remote::Action)
Q_DECLARE_METATYPE(QVector<Osc::Argument>)

namespace {

// Packet bytes can be written as spaced hex groups: spaces are removed before QByteArray::fromHex,
// so "2f6f 7363" and "2f6f7363" give the same four bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Each request gets a loopback Host with a port, as the gate's admitted rows use. The content type
// defaults to JSON so bodies parse unless a row names another type. Callers overwrite method for
// GET rows.
HttpRequest post(const std::string &target, const std::string &body, const std::string &type = "application/json")
{
    HttpRequest r;
    r.method = "POST";
    r.target = target;
    r.host = "127.0.0.1:7200";
    r.body = body;
    r.contentType = type;
    return r;
}

// Wraps an address and optional arguments for encode and routeOsc; with no arguments the message
// carries none.
Osc::Message message(const QByteArray &address, const QVector<Osc::Argument> &args = {})
{
    Osc::Message m;
    m.address = address;
    m.arguments = args;
    return m;
}

// One processor's route prefix, shared by the HTTP rows; its last segment is what the router
// reports as request.target.
const std::string kP = "/api/v1/processors/10.0.0.5";

}  // namespace

// Each private slot is a test case; a slot ending in _data fills a table, and the slot of the same
// name without the suffix runs once per row.
class TestRemoteRoutes : public QObject
{
    Q_OBJECT

private slots:
    // The two example messages published with OSC 1.0, byte for byte.
    void oscDecodesThePublishedExamples()
    {
        // Decoding must give one message with the address, tag string and float asserted below.
        // Encoding that message again must give the same bytes, so decode and encode are checked
        // as inverses.
        const QByteArray frequency = hex("2f6f7363 696c6c61 746f722f 342f6672 65717565 6e637900 2c660000 43dc0000");
        QVector<Osc::Message> out;
        QString error;
        // decode takes raw bytes and a length, appends messages to out, and on refusal returns
        // false with a reason in error, which is then printed.
        QVERIFY2(Osc::decode(reinterpret_cast<const uint8_t *>(frequency.constData()), size_t(frequency.size()), &out,
                             &error), qPrintable(error));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].address, QByteArray("/oscillator/4/frequency"));
        QCOMPARE(out[0].typeTags(), QByteArray("f"));
        // An exact comparison is fine here because 440 is exactly representable as a float.
        QCOMPARE(out[0].arguments[0].f, 440.0f);
        QCOMPARE(Osc::encode(out[0]), frequency);

        // OSC pads strings with zero bytes to a multiple of four, so the round trip below also
        // checks that encode writes that padding exactly as the example does.
        const QByteArray foo = hex("2f666f6f 00000000 2c696973 66660000 000003e8 ffffffff 68656c6c 6f000000"
                                   "3f9df3b6 40b5b22d");
        out.clear();
        QVERIFY2(Osc::decode(reinterpret_cast<const uint8_t *>(foo.constData()), size_t(foo.size()), &out, &error),
                 qPrintable(error));
        QCOMPARE(out[0].typeTags(), QByteArray("iisff"));
        QCOMPARE(out[0].arguments[0].i, 1000);
        // The integer is signed 32-bit; reading it as unsigned would fail this comparison.
        QCOMPARE(out[0].arguments[1].i, -1);
        QCOMPARE(out[0].arguments[2].s, QByteArray("hello"));
        // QCOMPARE compares floats fuzzily, so 1.234f matches the decoded value without exact bit
        // equality.
        QCOMPARE(out[0].arguments[3].f, 1.234f);
        QCOMPARE(Osc::encode(out[0]), foo);
    }

    void oscBundlesAreFlattenedInOrder()
    {
        // Both messages are encoded separately and then wrapped by hand, so only the decoder's
        // bundle path is tested.
        const QByteArray a = Osc::encode(message("/q7/all/take"));
        const QByteArray b = Osc::encode(message("/q7/all/brightness", {Osc::Argument::integer(3)}));
        // A bundle starts with the 8-byte "#bundle" string including its terminator, then an
        // 8-byte time tag; the OSC value 1 means "immediately".
        QByteArray bundle("#bundle\0", 8);
        bundle += hex("00000000 00000001");
        // Each element is prefixed by a big-endian 32-bit size. Only the low byte is set, which
        // works because both messages are under 256 bytes.
        auto element = [](const QByteArray &m) {
            QByteArray e(4, '\0');
            e[3] = char(m.size());
            return e + m;
        };
        bundle += element(a) + element(b);
        QVector<Osc::Message> out;
        QString error;
        QVERIFY2(Osc::decode(reinterpret_cast<const uint8_t *>(bundle.constData()), size_t(bundle.size()), &out,
                             &error), qPrintable(error));
        // The bundle yields no message of its own. Its two elements come out as a flat list in
        // bundle order.
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].address, QByteArray("/q7/all/take"));
        QCOMPARE(out[1].arguments[0].i, 3);
    }

    // Packets that must be refused whole, with a reason, never read past.
    void oscRefusesMalformedPackets_data()
    {
        // Each row pairs a packet with a fragment that the error text must contain. Matching a
        // substring keeps the rows independent of the full wording.
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("reason");
        const QByteArray take = Osc::encode(message("/q7/all/take"));
        QTest::newRow("empty") << QByteArray() << "empty";
        // Dropping one byte from a valid encoding breaks the four-byte alignment that every OSC
        // packet keeps.
        QTest::newRow("not a multiple of four") << take.left(take.size() - 1) << "multiple of four";
        // The four bytes are a multiple of four, but no zero byte ends the address.
        QTest::newRow("address without terminator") << QByteArray("/q7/", 4) << "not terminated";
        QTest::newRow("no leading slash") << Osc::encode(message("q7/x")) << "neither";
        // The tag string is well formed and padded; only the tag letter is unknown.
        QTest::newRow("unknown type tag") << (QByteArray("/q7\0,z\0\0", 8)) << "unknown type tag";
        // Ten bytes are padded to twelve and then cut to eight, so the packet ends right after the
        // ",i" tag string and the integer has no bytes.
        QTest::newRow("integer cut short") << QByteArray("/q7\0,i\0\0\0\0", 10).leftJustified(12, '\0').left(8)
                                           << "end early";
        // The blob's size word claims far more bytes than the packet has left.
        QTest::newRow("blob longer than the packet") << hex("2f713700 2c620000 7fffffff") << "end early";
        // A size word with its top bit set must be refused with the same reason as a size larger
        // than the packet.
        QTest::newRow("negative blob size") << hex("2f713700 2c620000 ffffffff") << "end early";
        // The integer's four bytes are followed by four more zero bytes, which must not be
        // silently ignored.
        QTest::newRow("bytes after the arguments") << hex("2f713700 2c690000 00000001 00000000") << "after the last";
        // There are 17 'T' tags, one over the limit of 16. T carries no argument bytes, so only
        // the count can trip the check. The comma, 17 tags and two zeros make 20 bytes, a multiple
        // of four.
        QTest::newRow("too many arguments")
            << (QByteArray("/q7\0", 4) + QByteArray(",") + QByteArray(17, 'T') + QByteArray(2, '\0')) << "more than 16";
        QByteArray deep;
        for (int i = 0; i < 6; ++i)
            deep += QByteArray("[");
        // Six '[' open nested arrays. The comma, six brackets and one zero make 8 bytes, keeping
        // alignment so that only depth is at fault.
        QTest::newRow("arrays too deep") << (QByteArray("/q7\0,", 5) + deep + QByteArray(1, '\0')) << "too deep";
        QByteArray nested = take;
        // The take message is wrapped in six nested bundles, each with a zero time tag. The
        // element size goes in the low two bytes because the packet grows with every level.
        for (int level = 0; level < 6; ++level) {
            QByteArray b("#bundle\0", 8);
            b += QByteArray(8, '\0');
            QByteArray size(4, '\0');
            size[2] = char(nested.size() >> 8);
            size[3] = char(nested.size());
            nested = b + size + nested;
        }
        QTest::newRow("bundles too deep") << nested << "nested deeper";
        QByteArray lying("#bundle\0", 8);
        // The element size claims 1024 bytes, but only the short take message follows.
        lying += QByteArray(8, '\0') + hex("00000400") + take;
        QTest::newRow("bundle element larger than the packet") << lying << "does not fit";
        QByteArray many("#bundle\0", 8);
        many += QByteArray(8, '\0');
        // There are 33 elements, one over the limit of 32. Each element is small, so the packet
        // stays far below 4096 bytes and only the count trips.
        for (int i = 0; i < 33; ++i) {
            QByteArray size(4, '\0');
            size[3] = char(take.size());
            many += size + take;
        }
        QTest::newRow("more than 32 messages") << many << "more than 32";
        // Appending 4096 zero bytes keeps the length a multiple of four, so size alone is the
        // reason.
        QTest::newRow("larger than 4 KiB") << (take + QByteArray(4096, '\0')) << "more than 4096";
    }
    void oscRefusesMalformedPackets()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QString, reason);
        QVector<Osc::Message> out;
        QString error;
        // Only the return value and the reason are checked; what out holds after a refusal is not.
        QVERIFY(!Osc::decode(reinterpret_cast<const uint8_t *>(packet.constData()), size_t(packet.size()), &out, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Before any route: no browser pages, no foreign Host names, and the
    // token when one is set.
    void httpGate_data()
    {
        // Each row gives the Origin, Host and Authorization headers, the configured token, and the
        // expected status, where 0 means admitted.
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::newRow("local, no token") << "" << "127.0.0.1:7200" << "" << "" << 0;
        QTest::newRow("localhost") << "" << "localhost:7200" << "" << "" << 0;
        QTest::newRow("IPv6 literal") << "" << "[::1]:7200" << "" << "" << 0;
        // An empty Host is admitted, since an HTTP/1.0 client may send none.
        QTest::newRow("HTTP/1.0 without Host") << "" << "" << "" << "" << 0;
        // Any Origin header is refused with 403, even with a loopback Host.
        QTest::newRow("a web page") << "http://evil.example" << "127.0.0.1:7200" << "" << "" << 403;
        QTest::newRow("a name pointing here") << "" << "evil.example:7200" << "" << "" << 403;
        // The mixed-case name is admitted against the lower-case hostNames list, so the name check
        // ignores case.
        QTest::newRow("this computer's name") << "" << "Stage-PC.local:7200" << "" << "" << 0;
        // An IP-literal Host outside loopback passes the host check, as the "token right" row
        // shows. With a token set, a missing header gives 401.
        QTest::newRow("token missing") << "" << "10.0.0.1:7200" << "" << "s3cr3t-s3cr3t-s3cr3t" << 401;
        // This token differs from the configured one only in its last character.
        QTest::newRow("token wrong") << "" << "10.0.0.1:7200" << "Bearer s3cr3t-s3cr3t-s3cr3T" << "s3cr3t-s3cr3t-s3cr3t"
                                     << 401;
        // A leading part of the token is refused, so the whole token must match.
        QTest::newRow("token a prefix") << "" << "10.0.0.1:7200" << "Bearer s3cr3t" << "s3cr3t-s3cr3t-s3cr3t" << 401;
        // The right token under the Basic scheme is refused; only Bearer is accepted.
        QTest::newRow("token as basic") << "" << "10.0.0.1:7200" << "Basic s3cr3t-s3cr3t-s3cr3t"
                                        << "s3cr3t-s3cr3t-s3cr3t" << 401;
        QTest::newRow("token right") << "" << "10.0.0.1:7200" << "Bearer s3cr3t-s3cr3t-s3cr3t" << "s3cr3t-s3cr3t-s3cr3t"
                                     << 0;
    }
    void httpGate()
    {
        QFETCH(QString, origin);
        QFETCH(QString, host);
        QFETCH(QString, authorization);
        QFETCH(QString, token);
        QFETCH(int, status);
        HttpRequest r;
        r.method = "GET";
        r.target = "/api/v1/processors";
        r.origin = origin.toStdString();
        r.host = host.toStdString();
        r.authorization = authorization.toStdString();
        HttpPolicy policy;
        policy.token = token.toStdString();
        policy.hostNames = {"stage-pc", "stage-pc.local"};
        Reply reply;
        // admit returns true to let the request through. The reply status is meaningful only on
        // refusal, so it is checked only then.
        QCOMPARE(admit(r, policy, &reply), status == 0);
        if (status)
            QCOMPARE(reply.status, status);
    }

    // Every route, its values and its errors; status 0 is a request for the
    // controller.
    void httpRoutes_data()
    {
        // Status 0 means routeHttp hands a request to the controller. Any other status means an
        // immediate reply, whose error message must contain said.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<Remote::Action>("action");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("said");
        const QString json = "application/json";
        const QString p = QString::fromStdString(kP);
        // The defaults let refusal rows give just a name, method, target, body and status.
        auto row = [&](const char *name, const QString &method, const QString &target, const QString &body, int status,
                       Action action = Action::ListProcessors, int value = 0, const QString &said = QString(),
                       const QString &type = "application/json") {
            QTest::newRow(name) << method << target << body << type << status << action << value << said;
        };
        row("list", "GET", "/api/v1/processors", "", 0, Action::ListProcessors);
        // The query string is ignored when matching the route.
        row("list with query", "GET", "/api/v1/processors?x=1", "", 0, Action::ListProcessors);
        // A known path with the wrong method gives 405, not 404.
        row("list by POST", "POST", "/api/v1/processors", "", 405);
        row("config", "GET", p + "/config", "", 0, Action::Config);
        // "all" is accepted for take but refused for config, which needs one processor.
        row("config of all", "GET", "/api/v1/processors/all/config", "", 400, Action::Config, 0, "one processor");
        row("config by POST", "POST", p + "/config", "", 405);
        row("preset load", "POST", p + "/preset/7/load", "", 0, Action::PresetLoad, 7);
        row("preset save", "POST", p + "/preset/19/save", "", 0, Action::PresetSave, 19);
        // Preset numbers come from the path and must be 0-19; 20 and -1 are both refused.
        row("preset 20", "POST", p + "/preset/20/load", "", 400, Action::PresetLoad, 0, "outside 0-19");
        row("preset -1", "POST", p + "/preset/-1/save", "", 400, Action::PresetSave, 0, "outside 0-19");
        row("preset by GET", "GET", p + "/preset/1/load", "", 405);
        row("take", "POST", p + "/take", "", 0, Action::Take);
        row("take all", "POST", "/api/v1/processors/all/take", "", 0, Action::Take);
        // The freeze state is not carried in value, which stays 0.
        row("freeze on", "POST", p + "/freeze", "{\"on\": true}", 0, Action::Freeze, 0);
        row("freeze as text", "POST", p + "/freeze", "{\"on\": \"yes\"}", 400, Action::Freeze, 0, "expected");
        // A form body is refused with 415 before it is parsed, and the message names the accepted
        // type.
        row("freeze as form", "POST", p + "/freeze", "on=true", 415, Action::Freeze, 0, "application/json",
            "application/x-www-form-urlencoded");
        row("freeze as plain text", "POST", p + "/freeze", "{\"on\": true}", 415, Action::Freeze, 0, "", "text/plain");
        // Parameters after the media type, such as a charset, are tolerated.
        row("json with charset", "POST", p + "/brightness", "{\"level\": 3}", 0, Action::Brightness, 3, "",
            "application/json; charset=utf-8");
        row("brightness", "POST", p + "/brightness", "{\"level\": 17}", 0, Action::Brightness, 17);
        row("brightness 18", "POST", p + "/brightness", "{\"level\": 18}", 400, Action::Brightness, 0, "outside 0-17");
        // 2.5 is refused as not whole. 1e300 is refused as outside the range rather than converted
        // to an integer.
        row("brightness fraction", "POST", p + "/brightness", "{\"level\": 2.5}", 400, Action::Brightness, 0, "whole");
        row("brightness huge", "POST", p + "/brightness", "{\"level\": 1e300}", 400, Action::Brightness, 0, "outside");
        // A misspelled key is refused, not ignored.
        row("unknown key", "POST", p + "/brightness", "{\"levle\": 3}", 400, Action::Brightness, 0, "unknown key");
        row("not JSON", "POST", p + "/brightness", "{level: 3", 400, Action::Brightness, 0, "not JSON");
        row("JSON array", "POST", p + "/brightness", "[3]", 400, Action::Brightness, 0, "not a JSON object");
        // The mode name maps to a number in value; "backup" is expected to give 4.
        row("mode", "POST", p + "/mode", "{\"mode\": \"backup\"}", 0, Action::Mode, 4);
        row("mode unknown", "POST", p + "/mode", "{\"mode\": \"party\"}", 400, Action::Mode, 0, "mosaic, switching");
        row("test pattern", "POST", p + "/test-pattern", "{\"pattern\": 111}", 0, Action::TestPattern, 111);
        row("test pattern 112", "POST", p + "/test-pattern", "{\"pattern\": 112}", 400, Action::TestPattern, 0, "0-111");
        // Layer details travel in request.edit, not in value; httpLayerBodyIsRead checks them.
        row("layer", "POST", p + "/layers/1", "{\"on\": true, \"rect\": [0, 0, 800, 600], \"source\": \"3:R\"}", 0,
            Action::Layer);
        row("layer 4", "POST", p + "/layers/4", "{\"on\": true}", 400, Action::Layer, 0, "outside 0-3");
        row("layer nothing", "POST", p + "/layers/1", "{}", 400, Action::Layer, 0, "nothing to change");
        row("layer rect short", "POST", p + "/layers/1", "{\"rect\": [0, 0, 800]}", 400, Action::Layer, 0, "four");
        // A negative X is refused with the allowed X,Y range in the message.
        row("layer rect negative", "POST", p + "/layers/1", "{\"rect\": [-1, 0, 800, 600]}", 400, Action::Layer, 0,
            "outside X,Y 0-32768");
        // X is inside its range, but X plus W (32000 + 800) goes beyond it.
        row("layer rect beyond", "POST", p + "/layers/1", "{\"rect\": [32000, 0, 800, 600]}", 400, Action::Layer, 0,
            "X+W");
        row("layer source tile half", "POST", p + "/layers/1", "{\"source\": \"6:R\"}", 400, Action::Layer, 0, "tile");
        row("layer source 8", "POST", p + "/layers/1", "{\"source\": 8}", 400, Action::Layer, 0, "tile 6-7");
        // Three octets are not a processor address, so the result is 404 with that reason.
        row("unknown processor text", "POST", "/api/v1/processors/10.0.0/take", "", 404, Action::Take, 0,
            "not a processor address");
        // An octet above 255 makes the address invalid.
        row("processor with big octet", "POST", "/api/v1/processors/10.0.0.256/take", "", 404);
        row("unknown route", "POST", p + "/reboot", "", 404, Action::Take, 0, "no such route");
        row("outside the API", "GET", "/index.html", "", 404);
        // The events path without a WebSocket upgrade gives 400, not 404.
        row("events without upgrade", "GET", "/api/v1/events", "", 400, Action::Take, 0, "WebSocket");
        // Extra path segments after a layer number match no route.
        row("too deep", "POST", p + "/layers/1/2/3", "", 404);
    }
    void httpRoutes()
    {
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QString, body);
        QFETCH(QString, type);
        QFETCH(int, status);
        QFETCH(Remote::Action, action);
        QFETCH(int, value);
        QFETCH(QString, said);
        // post supplies the loopback Host and the content type; the method is replaced afterwards,
        // so GET rows use the same builder.
        HttpRequest r = post(target.toStdString(), body.toStdString(), type.toStdString());
        r.method = method.toStdString();
        const Routed routed = routeHttp(r);
        // immediate is true exactly when a reply, not a request, comes back.
        QCOMPARE(routed.immediate, status != 0);
        if (status) {
            QCOMPARE(routed.reply.status, status);
            QVERIFY2(routed.reply.errorMessage().contains(said), qPrintable(routed.reply.errorMessage()));
            // Range errors must also state the allowed values in the body.
            if (status == 400 && said.contains("outside"))
                QVERIFY(routed.reply.body.contains("allowed"));
            return;
        }
        QCOMPARE(routed.request.action, action);
        QCOMPARE(routed.request.value, value);
    }

    void httpLayerBodyIsRead()
    {
        // The layer number comes from the path. "on": false must set setOn with on cleared, which
        // distinguishes "turn off" from "not given".
        const Routed r = routeHttp(post(kP + "/layers/2", "{\"on\": false, \"rect\": [10, 20, 800, 600], \"source\": \"3:R\"}"));
        QVERIFY(!r.immediate);
        QCOMPARE(r.request.layer, 2);
        QCOMPARE(r.request.target, QString("10.0.0.5"));
        QVERIFY(r.request.edit.setOn && !r.request.edit.on);
        QCOMPARE(r.request.edit.rect, QRect(10, 20, 800, 600));
        QCOMPARE(r.request.edit.input, 3);
        QCOMPARE(r.request.edit.half, 1);
        // A leading zero is the same processor.
        QCOMPARE(routeHttp(post("/api/v1/processors/10.0.0.05/take", "")).request.target, QString("10.0.0.5"));
    }

    void oscRoutes_data()
    {
        // Status 0 means routeOsc returns a request. Otherwise it returns an immediate reply with
        // that status.
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QVector<Osc::Argument>>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<Remote::Action>("action");
        QTest::addColumn<int>("value");
        using A = Osc::Argument;
        QTest::newRow("preset load") << QByteArray("/q7/10.0.0.5/preset/load") << QVector<A>{A::integer(3)} << 0
                                     << Action::PresetLoad << 3;
        // A float argument holding a whole number is accepted as that number; 2.5 in the save row
        // is refused.
        QTest::newRow("preset as float") << QByteArray("/q7/10.0.0.5/preset/load") << QVector<A>{A::real(3.0f)} << 0
                                         << Action::PresetLoad << 3;
        QTest::newRow("preset 20") << QByteArray("/q7/10.0.0.5/preset/load") << QVector<A>{A::integer(20)} << 400
                                   << Action::PresetLoad << 0;
        QTest::newRow("preset fraction") << QByteArray("/q7/10.0.0.5/preset/save") << QVector<A>{A::real(2.5f)} << 400
                                         << Action::PresetSave << 0;
        QTest::newRow("take") << QByteArray("/q7/all/take") << QVector<A>{} << 0 << Action::Take << 0;
        // Take accepts no argument at all or a press value such as 1.0.
        QTest::newRow("take press") << QByteArray("/q7/all/take") << QVector<A>{A::real(1.0f)} << 0 << Action::Take << 0;
        QTest::newRow("freeze") << QByteArray("/q7/10.0.0.5/freeze") << QVector<A>{A::boolean(true)} << 0
                                << Action::Freeze << 0;
        // Integer 2 is refused as a freeze value.
        QTest::newRow("freeze 2") << QByteArray("/q7/10.0.0.5/freeze") << QVector<A>{A::integer(2)} << 400
                                  << Action::Freeze << 0;
        QTest::newRow("brightness") << QByteArray("/q7/10.0.0.5/brightness") << QVector<A>{A::integer(9)} << 0
                                    << Action::Brightness << 9;
        // A missing argument and a string "9" are both refused; the string is not converted.
        QTest::newRow("brightness missing") << QByteArray("/q7/10.0.0.5/brightness") << QVector<A>{} << 400
                                            << Action::Brightness << 0;
        QTest::newRow("brightness as text") << QByteArray("/q7/10.0.0.5/brightness") << QVector<A>{A::string("9")}
                                            << 400 << Action::Brightness << 0;
        QTest::newRow("mode") << QByteArray("/q7/10.0.0.5/mode") << QVector<A>{A::string("switching")} << 0
                              << Action::Mode << 2;
        QTest::newRow("mode unknown") << QByteArray("/q7/10.0.0.5/mode") << QVector<A>{A::string("x")} << 400
                                      << Action::Mode << 0;
        QTest::newRow("layer on") << QByteArray("/q7/10.0.0.5/layer/2/on") << QVector<A>{A::integer(1)} << 0
                                  << Action::Layer << 0;
        QTest::newRow("layer rect") << QByteArray("/q7/10.0.0.5/layer/0/rect")
                                    << QVector<A>{A::integer(0), A::integer(0), A::integer(1920), A::integer(1080)} << 0
                                    << Action::Layer << 0;
        // A rectangle with zero width is refused.
        QTest::newRow("layer rect empty") << QByteArray("/q7/10.0.0.5/layer/0/rect")
                                          << QVector<A>{A::integer(0), A::integer(0), A::integer(0), A::integer(1080)}
                                          << 400 << Action::Layer << 0;
        QTest::newRow("layer 9") << QByteArray("/q7/10.0.0.5/layer/9/on") << QVector<A>{A::integer(1)} << 400
                                 << Action::Layer << 0;
        QTest::newRow("test pattern") << QByteArray("/q7/10.0.0.5/test-pattern") << QVector<A>{A::integer(0)} << 0
                                      << Action::TestPattern << 0;
        // The first segment must be q7, and the second a processor address or "all"; otherwise the
        // result is 404.
        QTest::newRow("not q7") << QByteArray("/x/10.0.0.5/take") << QVector<A>{} << 404 << Action::Take << 0;
        QTest::newRow("bad processor") << QByteArray("/q7/me/take") << QVector<A>{} << 404 << Action::Take << 0;
        QTest::newRow("unknown") << QByteArray("/q7/all/reboot") << QVector<A>{} << 404 << Action::Take << 0;
    }
    void oscRoutes()
    {
        QFETCH(QByteArray, address);
        QFETCH(QVector<Osc::Argument>, args);
        QFETCH(int, status);
        QFETCH(Remote::Action, action);
        QFETCH(int, value);
        const Routed r = routeOsc(message(address, args));
        QCOMPARE(r.immediate, status != 0);
        if (status) {
            QCOMPARE(r.reply.status, status);
            return;
        }
        QCOMPARE(r.request.action, action);
        QCOMPARE(r.request.value, value);
        // Only the passing rect row reaches this check, and its arguments are 0, 0, 1920, 1080.
        if (action == Action::Layer && address.endsWith("rect"))
            QCOMPARE(r.request.edit.rect, QRect(0, 0, 1920, 1080));
    }

    // A control surface's button sends 1 on press and 0 on release: only
    // the press takes, and the release is not answered.
    void oscTakeReleaseIsIgnored()
    {
        // A take with integer 0 gives neither a request nor an error. It gets an immediate 200
        // whose body says it was ignored.
        const Routed r = routeOsc(message("/q7/all/take", {Osc::Argument::integer(0)}));
        QVERIFY(r.immediate);
        QCOMPARE(r.reply.status, 200);
        QVERIFY(r.reply.body.contains("ignored"));
    }
};

// A QCoreApplication is enough, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestRemoteRoutes)
#include "tst_remote_routes.moc"
