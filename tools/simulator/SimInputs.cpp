/*
 * Turns --input plans into edits of the input sections of a configuration: the port layout,
 * signal, crop and EDID entries of each input. A plan names one input (1-based) or all of them,
 * then a comma list of items applied left to right to each named input, so later items see what
 * earlier ones did. checkSimInputPlan tests a plan on a throwaway MData, and applySimInputPlans
 * makes the real edit. The usage text is handed out separately so the option parser can splice it
 * into its help.
 */
#include "SimInputs.h"

#include <QRegularExpression>

namespace {

const char kUsage[] =
    "  --input N:ITEM[,ITEM...]  change input N (1-6, or \"all\") before starting (repeatable):\n"
    "                       none        no such input on the processor\n"
    "                       nosignal    nothing plugged in on any sub-source\n"
    "                       WxH         every sub-source carries W x H (each half when split)\n"
    "                       split       double-width sub-sources reported as two halves\n"
    "                       interlaced, progressive\n"
    "                       subs=K      K sub-sources (1-3)\n"
    "                       type=T      connector type of every sub-source: VGA DVI HDMI SDI DP\n";

// The position in the list is the stored connector code: "hdmi" gives 2, "dp" 4, and anything else
// -1.
int typeCode(const QString &name)
{
    static const char *const names[] = {"VGA", "DVI", "HDMI", "SDI", "DP"};
    for (int k = 0; k < 5; ++k)
        if (name.compare(QLatin1String(names[k]), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Writes one half of one sub-source's signal. A zero width or height means no picture and clears
// interlace. A height of 1080 gives SIGEXT2 1125.
void setSignal(MData &d, int input, int sub, int half, int w, int h)
{
    M_InputSignal &s = d.M_InputSignal[input];
    s.SIGHACT[half][sub] = uint16_t(w);
    s.SIGVACT[half][sub] = uint16_t(h);
    s.SIGEXT1[half][sub] = w ? 6000 : 0;
    s.SIGEXT2[half][sub] = h ? uint16_t(h + 45) : 0;
    if (!w || !h)
        s.SIGINTERLACE[half][sub] = 0;
    // The crop follows a new picture: the whole frame.
    M_InputCropCfg &c = d.M_InputCropCfg[input];
    // With no picture the old crop stays in place.
    if (w && h) {
        c.CROPHS[half][sub] = 0;
        c.CROPVS[half][sub] = 0;
        c.CROPHACT[half][sub] = uint16_t(w);
        c.CROPVACT[half][sub] = uint16_t(h);
        c.CROPEXT1[half][sub] = uint16_t(w);
        c.CROPEXT2[half][sub] = uint16_t(h);
    }
}

// Applies one item to one input; false when the item is unknown.
bool applyItem(MData &d, int input, const QString &item, QString *error)
{
    M_InputPortCfg &port = d.M_InputPortCfg[input];
    M_InputSignal &sig = d.M_InputSignal[input];
    // Each side takes one to four digits, so "1920x1080" matches while "12345x1" falls through to
    // an unknown item.
    static const QRegularExpression size("^(\\d{1,4})x(\\d{1,4})$");
    const auto m = size.match(item);
    if (item == "none") {
        port.PORTNUM = 0;
        port.ACTID = 0;
        sig = M_InputSignal();
    } else if (item == "nosignal") {
        sig = M_InputSignal();
    } else if (m.hasMatch()) {
        const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
        // Only sub-sources below PORTNUM are touched, so after "none" (PORTNUM 0) a size item
        // changes nothing, and "subs=3" must come first to size three. The second half gets the
        // size only on split channels (CHNLID 2); otherwise it is cleared.
        for (int s = 0; s < port.PORTNUM; ++s) {
            setSignal(d, input, s, 0, w, h);
            setSignal(d, input, s, 1, port.CHNLID[s] == 2 ? w : 0, port.CHNLID[s] == 2 ? h : 0);
        }
    } else if (item == "split") {
        for (int s = 0; s < port.PORTNUM; ++s) {
            port.CHNLID[s] = 2;
            // setSignal leaves interlace alone when there is a real picture, so the flag is copied
            // separately.
            setSignal(d, input, s, 1, sig.SIGHACT[0][s], sig.SIGVACT[0][s]);
            sig.SIGINTERLACE[1][s] = sig.SIGINTERLACE[0][s];
        }
    } else if (item == "interlaced" || item == "progressive") {
        // Only halves with a width become interlaced, so "interlaced" placed before a size item on
        // an empty input leaves it progressive.
        for (int s = 0; s < kSubSourceCount; ++s)
            for (int half = 0; half < kHalfCount; ++half)
                sig.SIGINTERLACE[half][s] = (item == "interlaced" && sig.SIGHACT[half][s]) ? 1 : 0;
    } else if (item.startsWith("subs=")) {
        bool ok = false;
        const int k = item.mid(5).toInt(&ok);
        if (!ok || k < 1 || k > kSubSourceCount) {
            *error = QString("'%1': sub-sources are 1 to 3").arg(item);
            return false;
        }
        // New sub-sources copy channel, connector, signal and EDID from sub-source 0. Lowering the
        // count clears nothing above it.
        for (int s = port.PORTNUM; s < k; ++s) {
            port.CHNLID[s] = port.CHNLID[0];
            port.INPUTTYPE[s] = port.INPUTTYPE[0];
            for (int half = 0; half < kHalfCount; ++half)
                setSignal(d, input, s, half, sig.SIGHACT[half][0], sig.SIGVACT[half][0]);
            d.M_InputEdid[input].EDIDHACT[s] = d.M_InputEdid[input].EDIDHACT[0];
            d.M_InputEdid[input].EDIDVACT[s] = d.M_InputEdid[input].EDIDVACT[0];
            d.M_InputEdid[input].EDIDFPS[s] = d.M_InputEdid[input].EDIDFPS[0];
            d.M_InputEdid[input].EDIDEXT1[s] = d.M_InputEdid[input].EDIDEXT1[0];
            d.M_InputEdid[input].EDIDEXT2[s] = d.M_InputEdid[input].EDIDEXT2[0];
        }
        port.PORTNUM = uint8_t(k);
        // An active sub-source past the new count falls back to 0: ACTID 2 with "subs=2" becomes
        // 0.
        if (port.ACTID >= k)
            port.ACTID = 0;
    } else if (item.startsWith("type=")) {
        const int t = typeCode(item.mid(5));
        if (t < 0) {
            *error = QString("'%1': types are VGA, DVI, HDMI, SDI and DP").arg(item);
            return false;
        }
        // Every slot gets the type, including slots beyond PORTNUM.
        for (int s = 0; s < kSubSourceCount; ++s)
            port.INPUTTYPE[s] = t;
    } else {
        *error = QString("unknown input item '%1'").arg(item);
        return false;
    }
    return true;
}

// "5:split,1920x1080" gives first = last = 4 and two items, while "all" spans every input. Empty
// entries between commas are dropped, and a plan without a colon has no items and fails.
bool parsePlan(const QString &plan, int *first, int *last, QStringList *items, QString *error)
{
    const QString target = plan.section(':', 0, 0).trimmed();
    const QString rest = plan.section(':', 1);
    if (target == "all") {
        *first = 0;
        *last = kInputCount - 1;
    } else {
        bool ok = false;
        const int n = target.toInt(&ok);
        if (!ok || n < 1 || n > kInputCount) {
            *error = QString("input plan '%1': the input is 1-6 or all").arg(plan);
            return false;
        }
        *first = *last = n - 1;
    }
    *items = rest.split(',', Qt::SkipEmptyParts);
    if (items->isEmpty()) {
        *error = QString("input plan '%1' says nothing to change").arg(plan);
        return false;
    }
    return true;
}

} // namespace

bool checkSimInputPlan(const QString &plan, QString *error)
{
    MData scratch;
    return applySimInputPlans(scratch, {plan}, error);
}

bool applySimInputPlans(MData &config, const QStringList &plans, QString *error)
{
    for (const QString &plan : plans) {
        int first = 0, last = 0;
        QStringList items;
        if (!parsePlan(plan, &first, &last, &items, error))
            return false;
        // Stops at the first failing item, with earlier plans and items already applied to config.
        // The plan is put in front of the item's message.
        for (int input = first; input <= last; ++input)
            for (const QString &item : items)
                if (!applyItem(config, input, item.trimmed(), error)) {
                    *error = QString("input plan '%1': %2").arg(plan, *error);
                    return false;
                }
    }
    return true;
}

const char *simInputPlanUsage()
{
    return kUsage;
}
