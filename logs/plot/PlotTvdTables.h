#pragma once

#include <QStringList>

struct PlotSheet;

// The names of the plotted tables without a single TVD value, each once, in the
// order of the plot's columns: a plot by TVD would draw their curves blank.
QStringList tablesWithoutTvd(const PlotSheet& sheet);
