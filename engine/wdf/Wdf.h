#pragma once

// Our wave-digital-filter layer: elements are templates on the sample type,
// and a circuit's tree is fixed at compile time through the adaptors' port
// types, so one evaluation is straight-line code without indirect calls.
//
// Evaluating one sample: root.incident (top.reflected()); top.incident (root.reflected()).
// Leaves do not know their parents: after a leaf's value changed (its setter
// returns true) or a capacitor was prepared, the owner calls the root's
// updateImpedances(), which recomputes the adaptors bottom-up and then the
// root's own constants.

#include "Capacitor.h"
#include "DiodePair.h"
#include "IdealVoltageSource.h"
#include "Omega.h"
#include "ResistiveCurrentSource.h"
#include "Resistor.h"
#include "WDFParallel.h"
#include "WDFSeries.h"
#include "WdfPort.h"
