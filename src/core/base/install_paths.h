// Where the program finds the files installed with it. A build keeps them beside the program; an
// installed copy (PREFIX/bin/tessellatrix) has them under PREFIX: the desktop module in
// lib/tessellatrix/, the manual in share/doc/tessellatrix/, the splash in share/tessellatrix/.
#pragma once

#include <string>

// The desktop module: programFolder/libtessellatrix_gui.so, else
// programFolder/../lib/tessellatrix/libtessellatrix_gui.so. Empty when neither exists.
std::string FindDesktopModule(const std::string& programFolder);

// A data file: programFolder/name, else programFolder/../share/<shareFolder>/name
// ("doc/tessellatrix" for the manual, "tessellatrix" for the splash). Empty when neither exists.
std::string FindProgramFile(const std::string& programFolder, const std::string& name,
                            const std::string& shareFolder);

// The manual ("help.html") and the splash image ("vellumix.png") of this program.
std::string HelpFilePath();
std::string SplashImagePath();
