#pragma once

namespace basepad {

/// The name that native sequence files carry in their first line ("Created by …, Date: …"), printed
/// pages in their header ("Printed by …") and the windows' file filters. Files written by earlier
/// releases hold it, so it stays exactly as it is.
inline constexpr char kNativeName[] = "Seqlore";

} // namespace basepad
