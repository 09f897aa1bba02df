@frt_orig
%N Survey
#L F
$M "%s,%.3f,%.3f"011081082
@AS"stake %s"
@BA"header"
@_J"job %s"
