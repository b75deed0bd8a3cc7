/*
 * Maps a numeric failure code to a fixed English sentence through one stateless switch, so equal
 * codes give equal text.
 */
#include "player/association_launcher.h"

QString AssociationErrorText(int code)
{
    // The cases are bare numbers that must agree with the associationcode constants: NoAssociation
    // is 31, so it yields the "no application associated" text.
    switch (code) {
    // Zero is a failure here, not success.
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The filename association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    default:
        // Codes such as 1 or 33 end here; Open's callers take an empty text as started, so a
        // launcher returning this result needs a listed code.
        return QString();
    }
}
