// The zoom that fits the active plane to the view: the whole map shown, as large as the view
// allows (Ctrl+F and the popup menu's "Zoom to fit").
#pragma once

// The largest zoom, in hundredths, at which the whole active plane fits in the view as it is
// laid out now, kept between the smallest zoom the view draws at (0.25) and the wheel's largest
// (4.0). 1.0 without an active plane.
double FitZoom();
// Sets the zoom to FitZoom, lays the view out again and shows "Zoom: %i%%".
void ZoomToFit();
