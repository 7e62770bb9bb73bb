~V
VERS. 2.0 :
WRAP. NO :
~C
DEPT.M :
GR.API :
~A
1000.0 55.0
# a comment line
1001.0 56.0
