/* Daily net weight per client and material.
   The marker below receives the query window's condition. */
SELECT C.CAR01_NAME AS "Client",
       S.MAL01_NAME AS "Material",
       COUNT(*) AS "Trucks",
       SUM(M.MAL02_NET) AS "Net kg"
FROM MAL02_IO_RECORDS M
INNER JOIN CAR01_CARI C ON C.CAR01_KEY = M.CAR01_KEY
INNER JOIN MAL01_STOK S ON S.MAL01_KEY = M.MAL01_KEY
WHERE M.MAL02_IO = 'I' AND [| |]
GROUP BY C.CAR01_NAME, S.MAL01_NAME
HAVING SUM(M.MAL02_NET) > 0
ORDER BY 1, 2
