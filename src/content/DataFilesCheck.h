#pragma once

namespace content {

// Loads and checks every data file the game reads, through the readers the game itself uses, so a fault
// stops the program before the first scene: a DataError naming the file and the field. Run with
// platform::DataFiles::KeepLoaded on, the game reads no data file after it.
void CheckDataFiles();

} // namespace content
