#pragma once

#include <QStringList>

struct PlotSheet;

// The names of the plotted tables that hold rows but not a single TVD value, each
// once, in the order of the plot's columns: a plot by TVD would draw their curves blank.
QStringList tablesWithoutTvd(const PlotSheet& sheet);
