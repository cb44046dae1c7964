#pragma once

namespace basepad {

/// The name that native sequence files carry in their first line ("Created by …, Date: …"). Files
/// written by earlier releases hold it and readers look for it, so it stays exactly as it is.
inline constexpr char kNativeName[] = "Seqlore";

/// The program's name where the user reads it: printed pages ("Printed by …") and file filters.
inline constexpr char kProductName[] = "Basepad";

} // namespace basepad
