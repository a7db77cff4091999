// Input plans of the simulator: what is plugged into its six inputs, from
// the command line ("--input 5:split,1920x1080"), so that the console's
// input page can be shown with and without signals, split and interlaced.
#pragma once

#include "model/MData.h"

#include <QString>
#include <QStringList>

// Checks one plan; false with *error set when it cannot be read.
bool checkSimInputPlan(const QString &plan, QString *error);
// Applies the plans in order; false with *error at the first bad one.
bool applySimInputPlans(MData &config, const QStringList &plans, QString *error);
// The help text of --input.
const char *simInputPlanUsage();
