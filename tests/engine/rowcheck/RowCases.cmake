# The cases of RowCases.cpp and the text the compiler must refuse each with (none: it must build).
set(ROW_CASES
  "Agreeing="
  "ResultConverterOfAnotherType=writes another type than the member returns"
  "DefaultOfAnotherType=the default is not of the parameter"
  "SignedDefaultForUnsigned=the default is not of the parameter"
  "DefaultOnAnObject=object arguments have no default"
  "MoreDefaultsThanParameters=more defaults than parameters"
  "UnconvertedResult=no result converter writes this result type"
  "DerivedObjectResult=no result converter writes this result type"
  "UnconvertedParameter=no argument converter reads this parameter type"
  "PropertyWithParameter=getter takes no parameters"
  "MemberOfAnotherClass=the member belongs to a class")
