"""The end of every voice-check part: the goals missed, or one line that all are met."""


def report_goals(missed, all_met):
    """Prints the goals missed (or `all_met`) and returns the part's exit status."""
    print("\nGoals missed:" if missed else "\n" + all_met)
    for m in missed:
        print("  " + m)
    return 1 if missed else 0
