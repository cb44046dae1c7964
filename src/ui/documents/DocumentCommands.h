#pragma once

class TDNAForm;
class TProForm;

/// The one place where the tools connect and enable their menu items in a new window
/// (through TDNAForm::action("Reverse1Click") and the like). Called at the end of each
/// window's constructor.
void installDnaCommands(TDNAForm &w);
void installProteinCommands(TProForm &w);
