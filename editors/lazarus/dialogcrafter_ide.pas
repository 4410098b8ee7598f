{ SPDX-License-Identifier: MIT

  The package's main unit, as Lazarus writes it. It comes with the package
  so that Lazarus, which writes it only when it differs, has nothing to write
  in a package folder the user may not write to (the installed one). }

unit dialogcrafter_ide;

{$warn 5023 off : no warning about unused units}
interface

uses
  DialogCrafterReg, DialogCrafterText, LazarusPackageIntf;

implementation

procedure Register;
begin
  RegisterUnit('DialogCrafterReg', @DialogCrafterReg.Register);
end;

initialization
  RegisterPackage('DialogCrafter_IDE', @Register);
end.
