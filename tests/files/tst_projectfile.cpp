/*
 * Checks saving and opening of the project file through the model fixture: a model filled with
 * distinct values is saved, sometimes edited on disk, then opened into a model filled differently,
 * and differences() must report no field other than those expected to keep their old value. Fields
 * the file does not carry are expected unchanged via expectedAfterOpen. Other cases pin the exact
 * bytes of a saved file, decimal number conversion per field width, text decoding, omitted crop
 * sections for ports without sub-sources, unreadable or foreign files, and replacement on save.
 * The last case exercises the stream reader's forward-only lookups and its document tree.
 */
#include "ModelFixture.h"
#include "StderrCapture.h"
#include "files/ProjectFile.h"
#include "files/XmlStreamFile.h"
#include "model/MData.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include "FileBytes.h"

#include <QBuffer>
#include <QtTest>

using namespace fixture;

namespace {

using filebytes::readAll;
using filebytes::writeAll;

// All carried fields whose path matches pattern, in walk order.
QStringList carriedFieldsMatching(const QString &pattern)
{
    // A pattern of "^$" matches no path, because every path built by walk is non-empty. Data rows
    // use it to mean that no field is lost.
    const QRegularExpression re(pattern);
    QStringList out;
    MData m;
    // walk(m, m) is used only for its paths; the lambda ignores the field values.
    walk(m, m, [&](const QString &path, auto &, auto &) {
        if (carried(path) && re.match(path).hasMatch())
            out << path;
    });
    return out;
}

// Counts every field walk visits, carried or not, so it equals the size of differences() between
// two models that differ everywhere.
int fieldCount()
{
    int count = 0;
    MData m;
    walk(m, m, [&count](const QString &, auto &, auto &) { ++count; });
    return count;
}

// Hand-written block of one input port holding zeros but for PORTNUM.
QByteArray zeroPortBlock(int n, int portNum)
{
    // Mirrors the writer's block for one port: PORTNUM, ACTID, INPUTRENAME, then CHNLID and
    // INPUTTYPE for sub-sources 0 to 2, with four-space indentation steps. Any change to the
    // writer's layout must be repeated here.
    return QStringLiteral("    <INPUTPORTCFG%1>\n"
                          "        <PORTNUM>%2</PORTNUM>\n"
                          "        <ACTID>0</ACTID>\n"
                          "        <INPUTRENAME></INPUTRENAME>\n"
                          "        <CHNLID0>0</CHNLID0>\n"
                          "        <INPUTTYPE0>0</INPUTTYPE0>\n"
                          "        <CHNLID1>0</CHNLID1>\n"
                          "        <INPUTTYPE1>0</INPUTTYPE1>\n"
                          "        <CHNLID2>0</CHNLID2>\n"
                          "        <INPUTTYPE2>0</INPUTTYPE2>\n"
                          "    </INPUTPORTCFG%1>\n")
            .arg(n)
            .arg(portNum)
            .toUtf8();
}

}  // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test file is created inside one temporary directory that lives as long as the test
    // object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A model with a few recognisable values for the golden checks.
    static MData goldenModel()
    {
        // Values are chosen so that each one is recognisable in the saved text. The golden test
        // compares these values with hand-written bytes.
        MData m;
        m.BRIGHTLEVEL = -5;
        m.SYSTEMWORK = 2;
        m.GENLOCK = 1;
        m.GAMMAVALUE = 30;
        m.FREEZE = 1;
        M_InputPortCfg &p0 = m.M_InputPortCfg[0];
        p0.PORTNUM = 3;
        p0.ACTID = 2;
        p0.INPUTRENAME = QStringLiteral("A & B <主>");
        p0.CHNLID[0] = 2;
        p0.INPUTTYPE[0] = -1;
        p0.INPUTTYPE[1] = 4;
        m.M_InputPortCfg[4].PORTNUM = 1;
        m.M_InputTileCfg[1].INPUTRENAME = QStringLiteral("墙");
        m.M_InputCropCfg[0].CROPHS[0][0] = 11;
        m.M_InputCropCfg[0].CROPVS[0][0] = 12;
        m.M_InputCropCfg[0].CROPHACT[0][0] = 13;
        m.M_InputCropCfg[0].CROPVACT[0][0] = 14;
        m.M_InputCropCfg[0].INPTUCROPONOFF[0][0] = 1;
        m.M_InputCropCfg[4].CROPHS[1][2] = 65535;

        // Mosaic layer 0: every key its own value, in file order 1..35,
        // the signed ones negative.
        M_LayerCfg &l = m.M_MosaicLayerCfg.M_LayerCfg[0];
        // Layer 0 of the mosaic gets the values 1 to 35 in the order the file writes its keys,
        // which differs from the walk order. A key written in the wrong place or read into the
        // wrong field therefore shows at once.
        M_LayerZoomCfg &z = m.M_MosaicLayerCfg.M_LayerZoomCfg[0];
        M_ChromaKeyCfg &c = m.M_MosaicLayerCfg.M_ChromaKeyCfg[0];
        M_PictureCfg &p = m.M_MosaicLayerCfg.M_PictureCfg[0];
        // The layer's position and size fields and the rotation are set negative to check signed
        // output.
        l.LAYERONOFF = 1; l.LAYERLOGOONOFF = 2; l.LAYERGID = 3; l.LAYERAID = 4;
        l.LAYERTILEENABLE = 5; l.LAYERTID = 6; l.LAYERROTATION = -7; l.LAYERALPHA = 8;
        l.LAYERBMAIN = 9; l.LAYERHS = -10; l.LAYERVS = -11; l.LAYERHACT = -12; l.LAYERVACT = -13;
        z.ZOOMONOFF = 14; z.ZOOMHS = 15; z.ZOOMVS = 16; z.ZOOMHACT = 17; z.ZOOMVACT = 18;
        z.ZOOMHRANG = 19; z.ZOOMVRANG = 20;
        c.CHROMAONOFF = 21; c.CHROMAMODE = 22; c.CHROMAMINR = 23; c.CHROMAMAXR = 24;
        c.CHROMAMING = 25; c.CHROMAMAXG = 26; c.CHROMAMINB = 27; c.CHROMAMAXB = 28;
        p.BRIGHTNESS = 29; p.CONTRAST = 30; p.SATURATION = 31; p.COLORTEMPMODE = -32;
        p.COLORTEMPR = 33; p.COLORTEMPG = 34; p.COLORTEMPB = 35;

        // Output window 0: x 1, y 2, width 3, height 4; on the canvas -5 .. -8.
        M_OPDisplayCfg &o = m.M_OutputData.M_OPDisplayCfg[0];
        // In the file OnOff is written as OUTPUTONOFF and portID as OUTPUTID.
        o.OnOff = 1;
        // Window values 1 to 4 on the output and -5 to -8 on the canvas are distinct, so a swapped
        // key is visible in the output block of the golden bytes.
        o.OUTPUTHS = 1; o.OUTPUTHACT = 2; o.OUTPUTVS = 3; o.OUTPUTVACT = 4;
        o.OUTPUTMOSAICHS = -5; o.OUTPUTMOSAICHACT = -6; o.OUTPUTMOSAICVS = -7;
        o.OUTPUTMOSAICVACT = -8;
        M_OPResoCfg &r = m.M_OutputData.M_OPResoCfg;
        // Resolution values, each distinct, that appear in RESOCFG in the file's own key order.
        r.RESOID = 27; r.HACT = 1920; r.VACT = 1080; r.FPS = 6000; r.HTOTL = 2200;
        r.HSYNC = 44; r.HBP = 148; r.VTOTL = 1125; r.VSYNC = 5; r.VBP = 36;
        m.M_OutputData.OUTPUTMODE = 1;
        m.M_OutputData.M_HdmiSettingCfg.COLORSPACE = 1;
        m.M_OutputData.M_HdmiSettingCfg.RGBRANGE = 3;
        m.M_OutputData.M_HdmiSettingCfg.COLORDEPTH = -2;
        M_TaskCfg &t = m.M_TaskCfg[0];
        // TASKID and TASKFLAG are left at their defaults, since the golden test requires that
        // neither appears in the file.
        t.YEAR = 24; t.MONTH = 5; t.DAY = 6; t.HOUR = 7; t.MIN = 8; t.SEC = 9; t.TASKOPTION = 2;
        t.TASKPRIED = 300; t.TASKPRESETID = 11;
        // The quotes must come out as &quot; in the PRESET_NAME0-0 element.
        m.PRESET_NAME[0][0] = QStringLiteral("Show \"1\"");
        return m;
    }

private slots:
    // Every test builds its paths on m_dir, so a failed temporary directory must stop the whole
    // run.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void roundTripKeepsEveryCarriedField()
    {
        // Two fillings with different seeds, one saved and one as the model before opening. Any
        // field the reader skips keeps its filled(7) value and is reported.
        const MData saved = filled(1);
        const MData before = filled(7);
        // This precondition proves the fixture really differs in every field. Without it, an
        // unread field could go unnoticed.
        QCOMPARE(differences(saved, before).size(), fieldCount());  // every field differs

        QVERIFY(ProjectFile::save(path("all.MPrj"), saved));
        MData model = before;
        QVERIFY(ProjectFile::open(path("all.MPrj"), model));
        // Carried fields must come from saved, and all others must stay as in before.
        QCOMPARE(differences(model, expectedAfterOpen(saved, before)), QStringList());

        // A few spot checks that the fixture is what it claims.
        QVERIFY(model.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERHS < 0);
        // A switcher field deep in the arrays keeps its negative value through save and open.
        QCOMPARE(model.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERHS,
                 saved.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERHS);
        // The name text written by filled must survive escaping and UTF-8 encoding unchanged.
        QVERIFY(model.PRESET_NAME[4][19].contains(QStringLiteral("& <x>")));
        QVERIFY(model.PRESET_NAME[4][19].contains(QStringLiteral("名前")));
        // ACTID is written but not read back, so the model keeps its earlier value.
        QCOMPARE(model.M_InputPortCfg[2].ACTID, before.M_InputPortCfg[2].ACTID);
    }

    // The in-memory entry writes the very bytes of the file, reads what
    // the file reader reads, and refuses a device it cannot use.
    void memoryEntryMatchesTheFile()
    {
        const MData saved = filled(3);
        QVERIFY(ProjectFile::save(path("memory.MPrj"), saved));
        // toBytes must produce exactly the bytes that save wrote to disk.
        const QByteArray bytes = ProjectFile::toBytes(saved);
        QCOMPARE(bytes, readAll(path("memory.MPrj")));

        MData fromFile = filled(8), fromMemory = filled(8);
        QVERIFY(ProjectFile::open(path("memory.MPrj"), fromFile));
        // Both targets start from filled(8), so differences between them can only come from the
        // two readers.
        ProjectFile::fromBytes(bytes, fromMemory);
        QCOMPARE(differences(fromMemory, fromFile), QStringList());
        QCOMPARE(differences(fromMemory, expectedAfterOpen(saved, filled(8))), QStringList());

        // A QBuffer that was never opened. Each ignoreMessage has to be registered before the call
        // that emits its warning, otherwise the warning fails the test.
        QBuffer closed;
        QTest::ignoreMessage(QtWarningMsg, "Error: Cannot write project data: not open for writing");
        QVERIFY(!ProjectFile::write(&closed, saved));
        MData untouched = filled(8);
        QTest::ignoreMessage(QtWarningMsg, "Error: Cannot read closed: not open for reading");
        QVERIFY(!ProjectFile::read(&closed, untouched, QStringLiteral("closed")));
        // A refused read must leave every field of the model as it was.
        QCOMPARE(differences(untouched, filled(8)), QStringList());
    }

    void savedFileMatchesHandWrittenLayout()
    {
        // The saved golden model is compared piece by piece with hand-written text: the start in
        // full, later sections by containment.
        QVERIFY(ProjectFile::save(path("golden.MPrj"), goldenModel()));
        const QByteArray file = readAll(path("golden.MPrj"));

        // goldenModel never sets GAMMAMODE, so the 8 expected here is what a default-built model
        // writes. AUTOBACKUP is missing from ALLCONFG, in line with carried().
        QByteArray start = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<PROJECTDATA>\n"
                                      "    <ALLCONFG>\n"
                                      "        <BRIGHTLEVEL>-5</BRIGHTLEVEL>\n"
                                      "        <SYSTEMWORK>2</SYSTEMWORK>\n"
                                      "        <GENLOCK>1</GENLOCK>\n"
                                      "        <GAMMAMODE>8</GAMMAMODE>\n"
                                      "        <GAMMAVALUE>30</GAMMAVALUE>\n"
                                      "        <FREEZE>1</FREEZE>\n"
                                      "    </ALLCONFG>\n"
                                      "    <INPUTPORTCFG0>\n"
                                      "        <PORTNUM>3</PORTNUM>\n"
                                      "        <ACTID>2</ACTID>\n"
                                      "        <INPUTRENAME>A &amp; B &lt;\xe4\xb8\xbb&gt;</INPUTRENAME>\n"
                                      "        <CHNLID0>2</CHNLID0>\n"
                                      "        <INPUTTYPE0>-1</INPUTTYPE0>\n"
                                      "        <CHNLID1>0</CHNLID1>\n"
                                      "        <INPUTTYPE1>4</INPUTTYPE1>\n"
                                      "        <CHNLID2>0</CHNLID2>\n"
                                      "        <INPUTTYPE2>0</INPUTTYPE2>\n"
                                      "    </INPUTPORTCFG0>\n");
        // Ports 1 to 5 carry zeros except that port 4 has PORTNUM 1, matching goldenModel.
        start += zeroPortBlock(1, 0) + zeroPortBlock(2, 0) + zeroPortBlock(3, 0)
                + zeroPortBlock(4, 1) + zeroPortBlock(5, 0);
        // A tile block holds only INPUTRENAME. Crop keys carry the sub-source index as a suffix
        // within each half's INPUTCROP section, with INPTUCROPONOFF first.
        start += "    <INPUTTILECFG0>\n"
                 "        <INPUTRENAME></INPUTRENAME>\n"
                 "    </INPUTTILECFG0>\n"
                 "    <INPUTTILECFG1>\n"
                 "        <INPUTRENAME>\xe5\xa2\x99</INPUTRENAME>\n"
                 "    </INPUTTILECFG1>\n"
                 "    <INPUTCROPCFG0>\n"
                 "        <INPUTCROP0>\n"
                 "            <INPTUCROPONOFF0>1</INPTUCROPONOFF0>\n"
                 "            <CROPHS0>11</CROPHS0>\n"
                 "            <CROPVS0>12</CROPVS0>\n"
                 "            <CROPHACT0>13</CROPHACT0>\n"
                 "            <CROPVACT0>14</CROPVACT0>\n"
                 "            <INPTUCROPONOFF1>0</INPTUCROPONOFF1>\n";
        // Comparing the prefix byte for byte pins the header, the indentation and the order of the
        // first sections.
        QCOMPARE(file.left(start.size()), start);

        // Ports 1-3 and 5 have no sub-sources: crops only for 0 and then 4.
        const QByteArray gap = "            <CROPVACT2>0</CROPVACT2>\n"
                               "        </INPUTCROP1>\n"
                               "    </INPUTCROPCFG0>\n"
                               "    <INPUTCROPCFG4>\n"
                               "        <INPUTCROP0>\n"
                               "            <INPTUCROPONOFF0>0</INPTUCROPONOFF0>\n";
        // Port 0's crop section ends with half 1, sub-source 2, and the next crop section is port
        // 4's. That shows the sections of ports with PORTNUM 0 are skipped.
        QVERIFY(file.contains(gap));
        QVERIFY(file.contains("        <INPUTCROP1>\n"
                              "            <INPTUCROPONOFF0>0</INPTUCROPONOFF0>\n"));
        // This is the value 65535 set for port 4, half 1, sub-source 2.
        QVERIFY(file.contains("            <CROPHS2>65535</CROPHS2>\n"));
        // None of these names may appear anywhere: the skipped ports' crop sections and fields the
        // file does not carry.
        for (const char *absent : {"INPUTCROPCFG1", "INPUTCROPCFG2", "INPUTCROPCFG3",
                                   "INPUTCROPCFG5", "CROPEXT", "AUTOBACKUP", "TASKID"})
            QVERIFY2(!file.contains(absent), absent);
        // The mosaic section follows the last crop section directly and starts with its
        // DURATIONTIME.
        QVERIFY(file.contains("    </INPUTCROPCFG4>\n    <MOSAICLAYERCFG>\n"
                              "        <DURATIONTIME>0</DURATIONTIME>\n"));

        // Mosaic layer keys have no index suffix. Layer 0 must show the values 1 to 35 in this
        // order and be followed directly by layer 1.
        const QByteArray mosaicLayer0 = "        <MOSAICLAYER0>\n"
                                        "            <LAYERONOFF>1</LAYERONOFF>\n"
                                        "            <LAYERLOGOONOFF>2</LAYERLOGOONOFF>\n"
                                        "            <LAYERGID>3</LAYERGID>\n"
                                        "            <LAYERAID>4</LAYERAID>\n"
                                        "            <LAYERTILEENABLE>5</LAYERTILEENABLE>\n"
                                        "            <LAYERTID>6</LAYERTID>\n"
                                        "            <LAYERROTATION>-7</LAYERROTATION>\n"
                                        "            <LAYERALPHA>8</LAYERALPHA>\n"
                                        "            <LAYERBMAIN>9</LAYERBMAIN>\n"
                                        "            <LAYERHS>-10</LAYERHS>\n"
                                        "            <LAYERVS>-11</LAYERVS>\n"
                                        "            <LAYERHACT>-12</LAYERHACT>\n"
                                        "            <LAYERVACT>-13</LAYERVACT>\n"
                                        "            <ZOOMONOFF>14</ZOOMONOFF>\n"
                                        "            <ZOOMHS>15</ZOOMHS>\n"
                                        "            <ZOOMVS>16</ZOOMVS>\n"
                                        "            <ZOOMHACT>17</ZOOMHACT>\n"
                                        "            <ZOOMVACT>18</ZOOMVACT>\n"
                                        "            <ZOOMHRANG>19</ZOOMHRANG>\n"
                                        "            <ZOOMVRANG>20</ZOOMVRANG>\n"
                                        "            <CHROMAONOFF>21</CHROMAONOFF>\n"
                                        "            <CHROMAMODE>22</CHROMAMODE>\n"
                                        "            <CHROMAMINR>23</CHROMAMINR>\n"
                                        "            <CHROMAMAXR>24</CHROMAMAXR>\n"
                                        "            <CHROMAMING>25</CHROMAMING>\n"
                                        "            <CHROMAMAXG>26</CHROMAMAXG>\n"
                                        "            <CHROMAMINB>27</CHROMAMINB>\n"
                                        "            <CHROMAMAXB>28</CHROMAMAXB>\n"
                                        "            <BRIGHTNESS>29</BRIGHTNESS>\n"
                                        "            <CONTRAST>30</CONTRAST>\n"
                                        "            <SATURATION>31</SATURATION>\n"
                                        "            <COLORTEMPMODE>-32</COLORTEMPMODE>\n"
                                        "            <COLORTEMPR>33</COLORTEMPR>\n"
                                        "            <COLORTEMPG>34</COLORTEMPG>\n"
                                        "            <COLORTEMPB>35</COLORTEMPB>\n"
                                        "        </MOSAICLAYER0>\n"
                                        "        <MOSAICLAYER1>\n";
        QVERIFY(file.contains(mosaicLayer0));

        // Switcher layers carry the layer index as a suffix inside each group.
        QVERIFY(file.contains("    <SWITCHLAYERCFG>\n"
                              "        <DURATIONTIME>0</DURATIONTIME>\n"
                              "        <SWITCHLAYER0>\n"
                              "            <LAYERONOFF0>0</LAYERONOFF0>\n"
                              "            <LAYERLOGOONOFF0>0</LAYERLOGOONOFF0>\n"));
        // Within a switcher group, layer 0's last key COLORTEMPB0 is followed by layer 1's first
        // key with suffix 1.
        QVERIFY(file.contains("            <COLORTEMPB0>0</COLORTEMPB0>\n"
                              "            <LAYERONOFF1>0</LAYERONOFF1>\n"));
        // Group 0 ends after the layer with suffix 2, and group 1 starts again at suffix 0.
        QVERIFY(file.contains("            <COLORTEMPB2>0</COLORTEMPB2>\n"
                              "        </SWITCHLAYER0>\n"
                              "        <SWITCHLAYER1>\n"
                              "            <LAYERONOFF0>0</LAYERONOFF0>\n"));
        // The switcher section ends after group 1. The backup section follows, with unsuffixed
        // keys like the mosaic section.
        QVERIFY(file.contains("            <COLORTEMPB2>0</COLORTEMPB2>\n"
                              "        </SWITCHLAYER1>\n"
                              "    </SWITCHLAYERCFG>\n"
                              "    <BACKUPLAYERCFG>\n"
                              "        <DURATIONTIME>0</DURATIONTIME>\n"
                              "        <BACKUPLAYER0>\n"
                              "            <LAYERONOFF>0</LAYERONOFF>\n"));

        // Output keys are written with the canvas rectangle first and in the order HS, VS, HACT,
        // VACT, which differs from the order of the model's fields.
        QVERIFY(file.contains("    </BACKUPLAYERCFG>\n"
                              "    <OUTPUTCFG>\n"
                              "        <OUTPUT0>\n"
                              "            <OUTPUTONOFF>1</OUTPUTONOFF>\n"
                              "            <OUTPUTID>0</OUTPUTID>\n"
                              "            <OUTPUTMOSAICHS>-5</OUTPUTMOSAICHS>\n"
                              "            <OUTPUTMOSAICVS>-7</OUTPUTMOSAICVS>\n"
                              "            <OUTPUTMOSAICHACT>-6</OUTPUTMOSAICHACT>\n"
                              "            <OUTPUTMOSAICVACT>-8</OUTPUTMOSAICVACT>\n"
                              "            <OUTPUTHS>1</OUTPUTHS>\n"
                              "            <OUTPUTVS>3</OUTPUTVS>\n"
                              "            <OUTPUTHACT>2</OUTPUTHACT>\n"
                              "            <OUTPUTVACT>4</OUTPUTVACT>\n"
                              "        </OUTPUT0>\n"));
        // OUTPUT5 is the last output. OUTPUTMODE sits inside RESOCFG, and HDMISETTINGCFG holds
        // only three keys. A task block has no TASKID and no TASKFLAG, and TASKPRESETID comes
        // before TASKPRIED.
        QVERIFY(file.contains("        </OUTPUT5>\n"
                              "        <RESOCFG>\n"
                              "            <RESOID>27</RESOID>\n"
                              "            <HACT>1920</HACT>\n"
                              "            <VACT>1080</VACT>\n"
                              "            <FPS>6000</FPS>\n"
                              "            <HTOTL>2200</HTOTL>\n"
                              "            <VTOTL>1125</VTOTL>\n"
                              "            <HSYNC>44</HSYNC>\n"
                              "            <VSYNC>5</VSYNC>\n"
                              "            <HBP>148</HBP>\n"
                              "            <VBP>36</VBP>\n"
                              "            <OUTPUTMODE>1</OUTPUTMODE>\n"
                              "        </RESOCFG>\n"
                              "        <HDMISETTINGCFG>\n"
                              "            <COLORSPACE>1</COLORSPACE>\n"
                              "            <COLORDEPTH>-2</COLORDEPTH>\n"
                              "            <RGBRANGE>3</RGBRANGE>\n"
                              "        </HDMISETTINGCFG>\n"
                              "    </OUTPUTCFG>\n"
                              "    <TASKCONFIG>\n"
                              "        <TASK0>\n"
                              "            <YEAR>24</YEAR>\n"
                              "            <MONTH>5</MONTH>\n"
                              "            <DAY>6</DAY>\n"
                              "            <HOUR>7</HOUR>\n"
                              "            <MIN>8</MIN>\n"
                              "            <SEC>9</SEC>\n"
                              "            <TASKOPTION>2</TASKOPTION>\n"
                              "            <TASKPRESETID>11</TASKPRESETID>\n"
                              "            <TASKPRIED>300</TASKPRIED>\n"
                              "        </TASK0>\n"));
        // TASK19 is the last task. Preset names are written as PRESET_NAME<mode>-<slot> elements,
        // and the quotes are escaped.
        QVERIFY(file.contains("        </TASK19>\n"
                              "    </TASKCONFIG>\n"
                              "    <PRESET_NAME>\n"
                              "        <PRESET_NAME0-0>Show &quot;1&quot;</PRESET_NAME0-0>\n"
                              "        <PRESET_NAME0-1></PRESET_NAME0-1>\n"));
        // Slot 19 is the last slot of a mode before the next mode starts at slot 0.
        QVERIFY(file.contains("        <PRESET_NAME0-19></PRESET_NAME0-19>\n"
                              "        <PRESET_NAME1-0></PRESET_NAME1-0>\n"));
        // The file ends with mode 4, slot 19, and a final newline after the root element.
        QVERIFY(file.endsWith("        <PRESET_NAME4-19></PRESET_NAME4-19>\n"
                              "    </PRESET_NAME>\n"
                              "</PROJECTDATA>\n"));
    }

    // A saved file edited by hand; pattern is replaced by replacement
    // (dot matches newlines). lost: the carried fields (regular expression
    // on their paths) that must keep the value the model had before.
    void handEditedFileLosesOnlyWhatIsMissing_data()
    {
        // pattern is applied to the whole saved text with a dot that also matches newlines, and
        // every match is replaced. Capture groups are referenced as \1, \2 and so on.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("lost");

        // As a path filter "^$" selects no field. As a document pattern it leaves the non-empty
        // text unchanged.
        const QString none = QStringLiteral("^$");
        QTest::newRow("untouched") << "^$" << "" << none;
        QTest::newRow("missing key GENLOCK")
                << "\\s*<GENLOCK>[^<]*</GENLOCK>" << "" << "^GENLOCK$";
        QTest::newRow("missing first key BRIGHTLEVEL")
                << "\\s*<BRIGHTLEVEL>[^<]*</BRIGHTLEVEL>" << "" << "^BRIGHTLEVEL$";
        // Moving a key later within its own section loses nothing, so keys are found in any order
        // within a section.
        QTest::newRow("key out of order in its section")
                << "(\\s*<GENLOCK>[^<]*</GENLOCK>)(.*?)(\\s*</ALLCONFG>)" << "\\2\\1\\3" << none;
        // Moving the key into the port section loses it, so a key is looked up only inside its own
        // section.
        QTest::newRow("key moved into another section")
                << "(\\s*<GENLOCK>[^<]*</GENLOCK>)(.*?<INPUTPORTCFG0>)" << "\\2\\1" << "^GENLOCK$";
        // The order of sections does not matter either; nothing is lost.
        QTest::newRow("sections in reverse order: ALLCONFG last")
                << "(\\s*<ALLCONFG>.*?</ALLCONFG>)(.*?)(\\s*</PROJECTDATA>)" << "\\2\\1\\3"
                << none;
        // Removing one whole layer section loses exactly that layer's carried fields.
        QTest::newRow("missing section MOSAICLAYER2")
                << "\\s*<MOSAICLAYER2>.*?</MOSAICLAYER2>" << "" << "^Mosaic\\[2\\]\\.";
        // OUTPUTMODE is stored inside RESOCFG, so it is lost together with the resolution fields.
        QTest::newRow("missing section RESOCFG")
                << "\\s*<RESOCFG>.*?</RESOCFG>" << "" << "^(M_OPResoCfg\\.|OUTPUTMODE$)";
        // The lazy match from <SWITCHLAYER0> removes the first ZOOMHS1, which belongs to group 0.
        // Group 1's key of the same name stays.
        QTest::newRow("missing switcher key of layer 1 in group 0")
                << "(<SWITCHLAYER0>.*?)\\s*<ZOOMHS1>[^<]*</ZOOMHS1>" << "\\1"
                << "^Switch\\[0\\]\\[1\\]\\.M_LayerZoomCfg\\.ZOOMHS$";
        QTest::newRow("missing tile name")
                << "(<INPUTTILECFG1>)\\s*<INPUTRENAME>[^<]*</INPUTRENAME>" << "\\1"
                << "^M_InputTileCfg\\[1\\]\\.INPUTRENAME$";
        QTest::newRow("non-numeric value gives 0")
                << "<GAMMAMODE>[^<]*</GAMMAMODE>" << "<GAMMAMODE>abc</GAMMAMODE>" << none;
        // Everything from TASK5 on is replaced by a cut-off element. The data before it still
        // counts, while tasks 5 to 19 and all preset names keep their earlier values; the
        // alternation [5-9]|1\d covers 5 to 19.
        QTest::newRow("document breaks off inside TASK5")
                << "<TASK5>.*" << "<TASK5>\n<YEAR>1</YE"
                << "^(M_TaskCfg\\[([5-9]|1\\d)\\]|PRESET_NAME)";
    }

    void handEditedFileLosesOnlyWhatIsMissing()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, lost);

        const MData saved = filled(1);
        const MData before = filled(7);
        const QString file = path("edited.MPrj");
        QVERIFY(ProjectFile::save(file, saved));
        // The saved file is edited as UTF-8 text, so the names written by filled survive the round
        // trip.
        QString text = QString::fromUtf8(readAll(file));
        const QString edited = QString(text).replace(
                QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption),
                replacement);
        // An edit pattern that no longer matches the writer's output would make the row pass
        // without testing anything. This check fails it instead.
        QVERIFY(pattern == "^$" || edited != text);
        QVERIFY(writeAll(file, edited.toUtf8()));

        MData model = before;
        QVERIFY(ProjectFile::open(file, model));

        // Lost fields keep the value they had; everything else is the file's.
        MData expected = expectedAfterOpen(saved, before);
        // The paths of lost fields, limited to carried ones, since uncarried fields already keep
        // their value through expectedAfterOpen.
        const QStringList lostFields = carriedFieldsMatching(lost);
        MData keep = before;
        // For each lost field, expected takes the value of before, which is what the model had
        // when open was called.
        walk(expected, keep, [&](const QString &p, auto &x, auto &y) {
            if (lostFields.contains(p))
                x = y;
        });
        // Only the non-numeric row edits GAMMAMODE. Its text reads as 0 rather than keeping the
        // earlier value.
        if (pattern.contains("GAMMAMODE"))
            expected.GAMMAMODE = 0;
        QCOMPARE(differences(model, expected), QStringList());
    }

    void numberConversion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");

        // GAMMAVALUE keeps only the low byte: 300 - 256 = 44, and -1 gives 255. Text that is not a
        // whole number gives 0.
        QTest::newRow("GAMMAVALUE 300 keeps the low byte") << "GAMMAVALUE" << "300" << qint64(44);
        QTest::newRow("u8 -1") << "GAMMAVALUE" << "-1" << qint64(255);
        QTest::newRow("u8 not a number") << "GAMMAVALUE" << "3a" << qint64(0);
        QTest::newRow("u8 empty") << "FREEZE" << "" << qint64(0);
        // -2147483647 - 1 is written this way because the literal 2147483648 does not fit in int.
        QTest::newRow("i32 lowest") << "GENLOCK" << "-2147483648" << qint64(-2147483647 - 1);
        QTest::newRow("i32 highest") << "GENLOCK" << "2147483647" << qint64(2147483647);
        // A 32-bit field out of range becomes 0 instead of wrapping, unlike the 8- and 16-bit
        // rows.
        QTest::newRow("i32 beyond range") << "GENLOCK" << "2147483648" << qint64(0);
        QTest::newRow("i32 far beyond range") << "GENLOCK" << "-99999999999" << qint64(0);
        // Only plain decimal integers are read. "0x10" and "1.5" both give 0.
        QTest::newRow("hexadecimal is not decimal") << "SYSTEMWORK" << "0x10" << qint64(0);
        QTest::newRow("fraction") << "SYSTEMWORK" << "1.5" << qint64(0);
        // HACT wraps modulo 65536: 65537 gives 1, and -2 gives 65534.
        QTest::newRow("u16 65537") << "HACT" << "65537" << qint64(1);
        QTest::newRow("u16 -2") << "HACT" << "-2" << qint64(65534);
    }

    void numberConversion()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(qint64, expected);

        const QString file = path("number.MPrj");
        // A default model is saved so that every key element exists and can be rewritten.
        QVERIFY(ProjectFile::save(file, MData()));
        QString xml = QString::fromUtf8(readAll(file));
        // The element regex rewrites every element of that name, but each key used here is
        // expected to occur once.
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(key));
        QVERIFY(xml.contains(element));
        xml.replace(element, QStringLiteral("<%1>%2</%1>").arg(key, text));
        QVERIFY(writeAll(file, xml.toUtf8()));

        // filled(3) never leaves a uint8_t field at 0 and makes int32_t fields negative. So a 0
        // read back cannot be mistaken for an untouched value.
        MData model = filled(3);
        QVERIFY(ProjectFile::open(file, model));
        // qint64 holds every tested field type, signed or unsigned, for one comparison.
        const QHash<QString, qint64> value = {
                {"GAMMAVALUE", model.GAMMAVALUE},
                {"FREEZE", model.FREEZE},
                {"GENLOCK", model.GENLOCK},
                {"SYSTEMWORK", model.SYSTEMWORK},
                {"HACT", model.M_OutputData.M_OPResoCfg.HACT}};
        QCOMPARE(value.value(key), expected);
    }

    // A self-closing element reads as an empty name, and the earlier text is lost. Spaces are kept
    // as written, and the character reference and the CDATA section are decoded into the stored
    // text.
    void textsAreStoredAsRead()
    {
        const QString file = path("texts.MPrj");
        MData saved;
        saved.PRESET_NAME[2][7] = QStringLiteral("will be emptied");
        QVERIFY(ProjectFile::save(file, saved));
        QString xml = QString::fromUtf8(readAll(file));
        xml.replace(QStringLiteral("<PRESET_NAME2-7>will be emptied</PRESET_NAME2-7>"),
                    QStringLiteral("<PRESET_NAME2-7/>"));
        xml.replace(QStringLiteral("<PRESET_NAME2-8></PRESET_NAME2-8>"),
                    QStringLiteral("<PRESET_NAME2-8>  two  &#x4E2D; <![CDATA[<&>]]></PRESET_NAME2-8>"));
        QVERIFY(writeAll(file, xml.toUtf8()));

        MData model = filled(5);
        QVERIFY(ProjectFile::open(file, model));
        QCOMPARE(model.PRESET_NAME[2][7], QString());
        QCOMPARE(model.PRESET_NAME[2][8], QStringLiteral("  two  中 <&>"));
    }

    void portWithoutSubSourcesHasNoCropSection()
    {
        // Port 3 loses its sub-sources before saving, so its crop section must not be written at
        // all.
        MData saved = filled(1);
        saved.M_InputPortCfg[3].PORTNUM = 0;
        const MData before = filled(7);
        const QString file = path("port3.MPrj");
        QVERIFY(ProjectFile::save(file, saved));
        const QByteArray xml = readAll(file);
        QVERIFY(!xml.contains("INPUTCROPCFG3"));
        // Crop section 2 is followed directly by crop section 4.
        QVERIFY(xml.contains("</INPUTCROPCFG2>\n    <INPUTCROPCFG4>"));

        MData model = before;
        QVERIFY(ProjectFile::open(file, model));
        MData expected = expectedAfterOpen(saved, before);
        // Port 3's crop values are not in the file, so the model keeps those from before.
        expected.M_InputCropCfg[3] = before.M_InputCropCfg[3];  // not in the file
        QCOMPARE(differences(model, expected), QStringList());
        QCOMPARE(int(model.M_InputPortCfg[3].PORTNUM), 0);
        // The crops of the next port are still read after the gap.
        QCOMPARE(model.M_InputCropCfg[4].CROPHS[1][2], saved.M_InputCropCfg[4].CROPHS[1][2]);
    }

    // Even when a crop section is present, it is ignored for a port whose PORTNUM reads as 0,
    // because it must not overwrite the model.
    void cropsOfAPortWithoutSubSourcesAreNotRead()
    {
        // A hand-edited file that sets PORTNUM 0 but leaves the crop section.
        MData saved = filled(1);
        const QString file = path("port1.MPrj");
        QVERIFY(ProjectFile::save(file, saved));
        QString xml = QString::fromUtf8(readAll(file));
        const QRegularExpressionMatch portNum =
                QRegularExpression("<INPUTPORTCFG1>\\s*<PORTNUM>([^<]*)").match(xml);
        QVERIFY(portNum.hasMatch());
        // Only the captured value is replaced, so the rest of the file stays as saved.
        xml.replace(portNum.capturedStart(1), portNum.capturedLength(1), "0");
        QVERIFY(writeAll(file, xml.toUtf8()));

        const MData before = filled(7);
        MData model = before;
        QVERIFY(ProjectFile::open(file, model));
        QCOMPARE(int(model.M_InputPortCfg[1].PORTNUM), 0);
        QCOMPARE(model.M_InputCropCfg[1].CROPHS[0][0], before.M_InputCropCfg[1].CROPHS[0][0]);
        // The neighbouring port 2 still has its crops read from the file.
        QCOMPARE(model.M_InputCropCfg[2].CROPHS[0][0], saved.M_InputCropCfg[2].CROPHS[0][0]);
    }

    void unreadableFileLeavesTheModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reason");
        // The directory row gives no fixed reason, so only the common prefix and the single line
        // are checked.
        QTest::newRow("missing file") << "none/missing.MPrj" << QByteArray("No such file or directory");
        QTest::newRow("directory") << "." << QByteArray();
    }

    void unreadableFileLeavesTheModel()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, reason);
        const QString file = path(name);
        const MData before = filled(2);
        MData model = before;
        bool ok = true;
        // open reports its error on standard error, which captureStderr collects.
        const QByteArray err = captureStderr([&] { ok = ProjectFile::open(file, model); });
        QVERIFY(!ok);
        QCOMPARE(differences(model, before), QStringList());
        const QByteArray prefix = "Error: Cannot read file " + QFile::encodeName(file) + ": ";
        // Exactly one line: the prefix, a reason, and a newline.
        QVERIFY2(err.startsWith(prefix) && err.endsWith("\n") && err.count('\n') == 1,
                 err.constData());
        if (!reason.isEmpty())
            QCOMPARE(err, prefix + reason + "\n");
    }

    void notAProjectChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        // The length 11 is given explicitly because the data contains a NUL byte.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff garbage", 11);
        QTest::newRow("other document") << QByteArray("<?xml version=\"1.0\"?><OTHER><A>1</A></OTHER>");
        // This builds 200000 nested <a> start tags.
        QTest::newRow("deep nesting") << QByteArray(200000, '<').replace('<', "<a>");
    }

    void notAProjectChangesNothing()
    {
        QFETCH(QByteArray, content);
        const QString file = path("junk.MPrj");
        QVERIFY(writeAll(file, content));
        const MData before = filled(4);
        MData model = before;
        // A file that is no project still opens successfully but must not change any field.
        QVERIFY(ProjectFile::open(file, model));
        QCOMPARE(differences(model, before), QStringList());
    }

    void saveFailsCleanlyOrReplacesCompletely()
    {
        // An empty path and a path in a directory that does not exist must both fail.
        QVERIFY(!ProjectFile::save(QString(), MData()));
        QVERIFY(!ProjectFile::save(path("no/such/dir/x.MPrj"), MData()));

        // Saving over an existing project replaces it completely.
        const QString file = path("over.MPrj");
        QVERIFY(ProjectFile::save(file, filled(1)));
        QVERIFY(ProjectFile::save(file, MData()));
        MData model = filled(9);
        QVERIFY(ProjectFile::open(file, model));
        QCOMPARE(model.PRESET_NAME[0][0], QString());
        // After saving twice, exactly one file matching over.MPrj*, hidden ones included, may
        // remain in the directory.
        QVERIFY(QDir(m_dir.path()).entryList({"over.MPrj*"}, QDir::Files | QDir::Hidden).size() == 1);
    }

    void forwardLookupsOfTheStreamFile()
    {
        const QString file = path("stream.xml");
        {
            // The block ends the writer's lifetime before the same file is opened for reading.
            XmlStreamFile xml;
            QVERIFY(xml.openForWriting(file));
            xml.beginDocument("ROOT");
            xml.startElement("A");
            xml.writeTextElement("K", "1");
            xml.endElement();
            xml.startElement("B");
            xml.writeTextElement("K", "2");
            xml.endElement();
            QVERIFY(xml.endDocument());
        }
        XmlStreamFile xml;
        QVERIFY(xml.openForReading(file));
        QString out = "unchanged";
        // findChildText finds K inside B.
        QVERIFY(xml.findChildText("B", "K", out));
        QCOMPARE(out, QString("2"));
        out = "unchanged";
        // After the reader has passed A, a lookup for A fails and leaves out unchanged.
        QVERIFY(!xml.findElementText("A", out));  // the reader never goes back
        QCOMPARE(out, QString("unchanged"));

        // Opening again starts reading from the beginning, so the whole document is available to
        // readDocument.
        QVERIFY(xml.openForReading(file));
        const XmlDocument doc = xml.readDocument();
        QVERIFY(doc.wellFormed);
        QCOMPARE(doc.root.name, QString("ROOT"));
        QVERIFY(doc.root.child("A") && doc.root.child("A")->child("K"));
        // The tree allows random access by name. child returns null for a name that does not
        // exist, such as C.
        QCOMPARE(doc.root.child("B")->child("K")->text, QString("2"));
        QVERIFY(!doc.root.child("C"));
    }
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
