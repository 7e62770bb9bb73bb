~V
VERS. 2.0 :
~CDEPT.M :GR.API :
~A
10 1
11 2